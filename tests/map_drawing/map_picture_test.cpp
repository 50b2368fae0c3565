// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export map as the real program, on a real contest log (an EDI log turned into the
// conlog.txt its paper log gives): the PNG read back by ImageMagick's identify and by Qt with
// the contacts at the pixels the projection gives, the SVG by an XML parser, and the refusals.
#ifndef Q_MOC_RUN
#include "conlog/conlog_reader.h"
#include "map/map_content.h"
#include "map/map_projection.h"
#include "map_drawing/map_svg_module.h"
#endif

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessarin;

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Run map(const QStringList& arguments, const QString& folder) {
    return run(TESSARIN_EXPORT_PROGRAM, QStringList{"map"} + arguments, folder);
}

bool colourNear(const QImage& image, PixelPoint at, int reach, const QColor& colour) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p(int(std::lround(at.x)) + dx, int(std::lround(at.y)) + dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (std::abs(c.red() - colour.red()) <= 3 &&
                std::abs(c.green() - colour.green()) <= 3 &&
                std::abs(c.blue() - colour.blue()) <= 3)
                return true;
        }
    }
    return false;
}

bool redNear(const QImage& image, PixelPoint at, int reach) {
    return colourNear(image, at, reach, QColor(190, 30, 30));
}

// The second band's dots, as a viewer sees them: no shade of the first band's red.
const QColor kSecondBand(0, 114, 178);

} // namespace

class MapPictureTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    MapContent content_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        const Run converted =
            run("bash",
                {TESSARIN_SOURCE_DIR "/tools/edi-to-conlog.sh",
                 TESSARIN_SOURCE_DIR "/tests/fixtures/contest-logs/LZ1JH_144.edi"},
                folder_.path());
        QCOMPARE(converted.status, 0);
        QFile log(folder_.filePath("conlog.txt"));
        QVERIFY(log.open(QIODevice::WriteOnly) && log.write(converted.out.toUtf8()) > 0);
        log.close();
        const ReadBackLog read = ReadLogFileText(converted.out.toStdString());
        QCOMPARE(read.contacts.size(), std::size_t{63}); // as its [QSORecords;63] says
        content_.restart(read.header.values[EntrantHeader::kGridSquareSent], read.contacts);
        QVERIFY(content_.projection() && content_.dots().size() > 50);
    }

    void thePngHasTheSizeAskedAndTheContactsWhereTheProjectionPutsThem() {
        const Run drawn = map({"--output", "map.png", "--size", "640x480"}, folder_.path());
        QCOMPARE(drawn.status, 0);
        QVERIFY2(drawn.out.startsWith("Map of 63 contacts in "), qPrintable(drawn.out));
        const Run identified = run("identify", {"-format", "%m %w %h", "map.png"}, folder_.path());
        QCOMPARE(identified.status, 0);
        QCOMPARE(identified.out, QString("PNG 640 480"));

        const QImage image(folder_.filePath("map.png"));
        QCOMPARE(image.size(), QSize(640, 480));
        MapView view(640, 480);
        view.fit(content_.farthestKm());
        const AzimuthalProjection projection(*LocatorCentre("KN12PQ"));
        for (const MapDot& dot : content_.dots()) {
            const PixelPoint at = view.toPixel(projection.project(*LocatorCentre(dot.locator)));
            QVERIFY2(redNear(image, at, 2), dot.station.c_str());
        }
        // The default name and size.
        QCOMPARE(map({}, folder_.path()).status, 0);
        QCOMPARE(run("identify", {"-format", "%m %w %h", "map.png"}, folder_.path()).out,
                 QString("PNG 1600 1200"));
    }

    void theSvgIsWellFormedWithADotForEachPlaceAndTheSummary() {
        QCOMPARE(map({"--output=map.svg", "--size=800x600", "conlog.txt"}, folder_.path()).status,
                 0);
        QFile file(folder_.filePath("map.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList fills; // of the groups around the element read
        int dots = 0;
        QString viewBox;
        QString description;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                const QString name = xml.name().toString();
                if (name == "svg")
                    viewBox = xml.attributes().value("viewBox").toString();
                if (name == "desc")
                    description = xml.readElementText();
                else if (name == "g")
                    fills << xml.attributes().value("fill").toString();
                else if (name == "circle" && !fills.isEmpty() && fills.last() == "#be1e1e")
                    ++dots;
            } else if (xml.isEndElement() && xml.name() == QStringLiteral("g")) {
                fills.removeLast();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(viewBox, QString("0 0 800 600"));
        QCOMPARE(dots, int(content_.spots().size()));
        QCOMPARE(description, QString::fromStdString(MapSummary(content_)));
    }

    // A log on two bands: each band's dots in its colour, the same in the PNG and the SVG,
    // with a legend of both below the caption.
    void eachBandInAColourOfItsOwnWithALegend() {
        QTemporaryDir two;
        QVERIFY(two.isValid());
        const QByteArray log = "May Contest\r\nLZ1JH\r\nSINGLE\r\nIvan\r\nSofia\r\n\r\n"
                               "07.05.2016\r\nKN12PQ\r\n\r\n"
                               "07.05.2016\t14:01\t144.300\tLZ6Z    59001\t59 001\tKN13OL\t\r\n"
                               "07.05.2016\t14:05\t432.200\tUT5DV   59002\t59 002\tKN18DO\t\r\n"
                               "07.05.2016\t14:09\t432.200\t9A4V    59003\t59 003\tJN95KI\t\r\n"
                               "\r\n";
        QFile file(two.filePath("conlog.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(log) == log.size());
        file.close();
        QCOMPARE(map({"--output", "map.png", "--size", "640x480"}, two.path()).status, 0);
        const QImage image(two.filePath("map.png"));
        QCOMPARE(image.size(), QSize(640, 480));
        MapContent content;
        content.restart("KN12PQ", ReadLogFileText(log.toStdString()).contacts);
        QCOMPARE(content.bands(), (std::vector<std::string>{"2m", "70cm"}));
        MapView view(640, 480);
        view.fit(content.farthestKm());
        for (const MapDot& dot : content.dots()) {
            const PixelPoint at = view.toPixel(dot.at);
            const bool first = dot.band == 0;
            QVERIFY2(colourNear(image, at, 2, first ? QColor(190, 30, 30) : kSecondBand),
                     dot.station.c_str());
            QVERIFY2(!colourNear(image, at, 2, first ? kSecondBand : QColor(190, 30, 30)),
                     dot.station.c_str());
        }
        // The legend, below the caption at the top left, holds a dot of each colour.
        const PixelPoint legend{18, 52};
        QVERIFY(redNear(image, legend, 24));
        QVERIFY(colourNear(image, legend, 24, kSecondBand));

        QCOMPARE(map({"--output", "map.svg", "--size", "640x480"}, two.path()).status, 0);
        QFile svg(two.filePath("map.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray drawing = svg.readAll();
        QVERIFY(drawing.contains("fill=\"#be1e1e\"") && drawing.contains("fill=\"#0072b2\""));
        QVERIFY(drawing.contains(">70cm<"));
    }

    void whatCannotBeDrawnIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("size too small") << QStringList{"--size", "8x8"} << "'--size 8x8': give";
        QTest::newRow("size not a size") << QStringList{"--size=big"} << "'--size big': give";
        QTest::newRow("neither png nor svg")
            << QStringList{"--output", "map.jpg"} << "'--output map.jpg': name a .png or .svg";
        QTest::newRow("no such log") << QStringList{"missing.txt"} << "missing.txt cannot be read";
        QTest::newRow("a folder as the log") << QStringList{"."} << ". is a folder";
        QTest::newRow("two logs") << QStringList{"a.txt", "b.txt"} << "one log at a time";
        QTest::newRow("no such folder for the picture")
            << QStringList{"--output", "nowhere/map.png"}
            << "cannot write nowhere/map.png: No such file or directory";
    }

    void whatCannotBeDrawnIsRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run refused = map(arguments, folder_.path());
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(message), qPrintable(refused.err));
        QVERIFY(refused.out.isEmpty());
    }

    // The picture never replaces the log or a recovery copy, by its name or through a link,
    // as an export never does; the files stay as they were.
    void theLogAndItsCopiesAreNeverReplaced_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("linkTo"); // empty: no link
        QTest::addColumn<QString>("message");
        QTest::newRow("a link to the log") << "map.png"
                                           << "conlog.txt"
                                           << "is the log itself";
        QTest::newRow("a link to a recovery copy") << "map.svg"
                                                   << "conlog-recovery.txt"
                                                   << "is a recovery copy";
        QTest::newRow("a recovery copy's name") << "conlog-recovery-2.png"
                                                << ""
                                                << "is a recovery copy";
    }

    void theLogAndItsCopiesAreNeverReplaced() {
        QFETCH(QString, output);
        QFETCH(QString, linkTo);
        QFETCH(QString, message);
        QTemporaryDir here;
        QVERIFY(QFile::copy(folder_.filePath("conlog.txt"), here.filePath("conlog.txt")));
        const QByteArray copy("tessarin recovery copy\t2\nheader\t");
        const QString link = here.filePath(output);
        for (const QString& name : {QString("conlog-recovery.txt"), output}) {
            QFile file(here.filePath(name));
            if (name != output || linkTo.isEmpty())
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(copy) == copy.size());
        }
        if (!linkTo.isEmpty())
            QVERIFY(QFile::link(linkTo, link));
        const auto contents = [&] {
            QStringList all;
            for (const QString& name : {QString("conlog.txt"), QString("conlog-recovery.txt")}) {
                QFile file(here.filePath(name));
                all << (file.open(QIODevice::ReadOnly) ? file.readAll() : "(gone)");
            }
            return all;
        };
        const QStringList before = contents();
        const Run refused = map({"--output", output}, here.path());
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains(output + " " + message), qPrintable(refused.err));
        QVERIFY2(refused.err.contains("nothing was written"), qPrintable(refused.err));
        QCOMPARE(contents(), before);
    }

    // In a folder the user may not write, a picture is refused rather than written in place
    // over the old one, which a kill half-way would leave torn; the old picture stays. Root
    // writes any folder, so as root the user is played by "nobody".
    void aPictureIsNeverWrittenInPlace() {
        QTemporaryDir here;
        const std::filesystem::path folder =
            std::filesystem::path(here.path().toStdString()) / "ro";
        std::filesystem::create_directory(folder);
        QVERIFY(QFile::copy(folder_.filePath("conlog.txt"),
                            QString::fromStdString((folder / "conlog.txt").string())));
        const QByteArray old("<svg>the picture of the last contest</svg>");
        QFile picture(QString::fromStdString((folder / "map.svg").string()));
        QVERIFY(picture.open(QIODevice::WriteOnly) && picture.write(old) == old.size());
        picture.close();
        QString program = TESSARIN_EXPORT_PROGRAM;
        QStringList arguments{"map", "--output", "map.svg"};
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            QVERIFY(nobody != nullptr);
            std::filesystem::permissions(here.path().toStdString(),
                                         std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::add);
            for (const char* name : {"", "conlog.txt", "map.svg"})
                QCOMPARE(::chown((folder / name).c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            arguments = QStringList{"--reuid=nobody", "--regid=" + QString::number(nobody->pw_gid),
                                    "--clear-groups", program} +
                        arguments;
            program = "setpriv";
        }
        QCOMPARE(::chmod(folder.c_str(), 0555), 0);
        const Run refused = run(program, arguments, QString::fromStdString(folder.string()));
        ::chmod(folder.c_str(), 0755);
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains("cannot write map.svg: Permission denied"),
                 qPrintable(refused.err));
        QVERIFY(picture.open(QIODevice::ReadOnly));
        QCOMPARE(picture.readAll(), old);
    }

#ifndef TESSARIN_SANITIZE_BUILD // the sanitizers' shadow memory does not start within a limit
    // A picture the memory left cannot hold is refused in words, where a null image crashed
    // Qt's painter (400 MB) and a nearly full memory stalled its raster engine (500 MB).
    void aPictureTooBigForTheMemoryIsRefusedInWords_data() {
        QTest::addColumn<int>("limitKB");
        QTest::newRow("no room for the image") << 400000;
        QTest::newRow("no room to paint it") << 500000;
    }

    void aPictureTooBigForTheMemoryIsRefusedInWords() {
        QFETCH(int, limitKB);
        const Run refused =
            run("bash",
                {"-c",
                 QStringLiteral("ulimit -v %1 && exec \"$0\" map --output big.png --size "
                                "10000x10000")
                     .arg(limitKB),
                 TESSARIN_EXPORT_PROGRAM},
                folder_.path());
        QCOMPARE(refused.status, 2);
        QVERIFY2(
            refused.err.contains("a picture of 10000x10000 pixels cannot be made: there is not "
                                 "enough memory for it"),
            qPrintable(refused.err));
        QVERIFY(!QFile::exists(folder_.filePath("big.png")));
    }
#endif

    // The SVG module is looked for beside the program, then where the install puts it, never
    // from the working folder (where anyone may plant a library of that name); one that cannot
    // be loaded is a picture not drawn, in words (exit 2).
    void theSvgModuleIsFoundBesideTheProgramOnly() {
        QTemporaryDir here;
        const std::filesystem::path root = here.path().toStdString();
        const std::filesystem::path plugins = root / "lib" / "tessarin" / "plugins";
        std::filesystem::create_directories(plugins);
        std::filesystem::create_directories(root / "bin");
        QFile planted(QString::fromStdString((plugins / "tessarin-map-svg.so").string()));
        QVERIFY(planted.open(QIODevice::WriteOnly) && planted.write("not a library") > 0);
        planted.close();
        QCOMPARE(SvgModulePath(root / "bin" / "tessarin"), plugins / "tessarin-map-svg.so");

        // From bin/ of the planted tree, with no program name read.
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(root / "bin");
        const std::optional<std::filesystem::path> unnamed = SvgModulePath("");
        const std::optional<std::filesystem::path> relative = SvgModulePath("tessarin");
        std::filesystem::current_path(before);
        for (const std::optional<std::filesystem::path>& found : {unnamed, relative}) {
            QVERIFY(!found || found->is_absolute());
            QVERIFY(!found ||
                    !std::filesystem::equivalent(*found, plugins / "tessarin-map-svg.so"));
        }

        // The program copied into the tree finds the planted file beside it, which is no module.
        const QString program = here.filePath("bin/tessarin-export");
        QVERIFY(QFile::copy(TESSARIN_EXPORT_PROGRAM, program));
        QVERIFY(QFile::copy(folder_.filePath("conlog.txt"), here.filePath("conlog.txt")));
        const Run refused = run(program, {"map", "--output", "y.svg"}, here.path());
        QCOMPARE(refused.status, 2);
        QVERIFY2(refused.err.contains("SVG cannot be written"), qPrintable(refused.err));
        QVERIFY(!QFile::exists(here.filePath("y.svg")));
    }
};

QTEST_APPLESS_MAIN(MapPictureTest)
#include "map_picture_test.moc"
