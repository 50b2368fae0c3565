// SPDX-License-Identifier: GPL-3.0-or-later
// tessarin-export map as the real program, on a real contest log (an EDI log turned into the
// conlog.txt its paper log gives): the PNG read back by ImageMagick's identify and by Qt with
// the contacts at the pixels the projection gives, the SVG by an XML parser, and the refusals.
#ifndef Q_MOC_RUN
#include "conlog/conlog_reader.h"
#include "map/map_content.h"
#include "map/map_projection.h"
#endif

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>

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
};

QTEST_APPLESS_MAIN(MapPictureTest)
#include "map_picture_test.moc"
