// SPDX-License-Identifier: GPL-3.0-or-later
// The map's window on the real entry page: made only once Ctrl+M asks for it, a window of its
// own beside the page that follows each contact and the SQUARE typed, a contact drawn at the
// pixel the projection gives, pointing, the wheel, a drag, F, and what a screen reader is told.
#include "map_drawing/map_picture.h"
#include "shorelines/shorelines.h"
#include "support/page_test_fixture.h"
#include "ui/map_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

using namespace tessarin;
using namespace tessarin::testing;

namespace {

const QStringList kHeader{"May Contest",       "LZ1JH",      "SINGLE", "Ivan", "Sofia",
                          "lz1jh@example.org", "07.05.2016", "KN12PQ"};

const QColor kDotColour(190, 30, 30);

// Whether the colour is painted within `reach` pixels of the point.
bool colourNear(const QImage& image, PixelPoint at, int reach, const QColor& colour) {
    const int x = static_cast<int>(std::lround(at.x));
    const int y = static_cast<int>(std::lround(at.y));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!image.rect().contains(x + dx, y + dy))
                continue;
            const QColor pixel = image.pixelColor(x + dx, y + dy);
            if (std::abs(pixel.red() - colour.red()) <= 3 &&
                std::abs(pixel.green() - colour.green()) <= 3 &&
                std::abs(pixel.blue() - colour.blue()) <= 3)
                return true;
        }
    }
    return false;
}

bool dotColourNear(const QImage& image, PixelPoint at, int reach) {
    return colourNear(image, at, reach, kDotColour);
}

// Whether the netCDF library the coastlines are read with is loaded in this process.
bool netcdfLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libnetcdf");
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void wheel(QWidget* widget, QPointF at, int notches) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The windows from the bottom up, as the window manager stacks them.
QList<WId> StackingOrder() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished(5000);
    const QString listed = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> windows;
    const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = id.globalMatch(listed); match.hasNext();)
        windows << match.next().captured().toULongLong(nullptr, 16);
    return windows;
}

// Presses Save map… and answers its file dialog with `path`, as the operator types a name.
bool saveThroughTheWindow(MapWindow& map, const QString& path) {
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Answered once it is up, as the operator sees it.
        if (!dialog || !dialog->isVisible() || !dialog->isActiveWindow())
            return;
        poll.stop();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        typeText(name, path);
        static_cast<QDialog*>(dialog)->accept(); // as Save does, its own checks included
        answered = true;
    });
    poll.start();
    QTimer::singleShot(5000, &poll, [&] {
        poll.stop();
        if (QWidget* open = QApplication::activeModalWidget())
            open->close();
    });
    QTest::mouseClick(map.findChild<QPushButton*>("SaveMap"), Qt::LeftButton);
    // The picture is drawn on a thread of its own.
    return answered && QTest::qWaitFor([&map] { return !map.saving(); }, 60000);
}

} // namespace

class MapWindowTest : public PageTest {
    Q_OBJECT

private Q_SLOTS:
    void theMapOpensOnCtrlMAndFollowsTheLog();
    void aDotIsDrawnWhereTheProjectionPutsItAndNamedWhenPointedAt();
    void saveMapDrawsTheCoastlinesTheWindowShows();
    void theMapOpensBesideThePageAndLeavesItTheKeyboard();
    void aSecondBandIsDrawnInItsOwnColour();
    void saveMapDrawsWhileThePageAnswersAndNeverReplacesTheCopy();
};

void MapWindowTest::theMapOpensOnCtrlMAndFollowsTheLog() {
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "LZ6Z", {}, "59001", "KN13OL", {}, {}, {}});
    ENTER(pages, {"144.300", "LZ9X", {}, "59002", "KN1", {}, {}, {}});
    // Nothing of the map exists until the operator asks for it, nor are coastlines read.
    QVERIFY(!pages.entry.findChild<MapWindow*>());
    QVERIFY(!netcdfLoaded());

    QTest::keyClick(pages.edit("Edit4"), Qt::Key_M, Qt::ControlModifier);
    MapWindow* map = pages.entry.findChild<MapWindow*>();
    QVERIFY(map);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    QVERIFY(map->isWindow() && !map->isModal());
    QCOMPARE(map->content().dots().size(), std::size_t{1});
    // The coastlines come from a thread of their own once the window shows.
    QTRY_VERIFY(map->shorelinesSettled());
    QVERIFY(netcdfLoaded());
    QCOMPARE(map->accessibleDescription(),
             QString("Map centred on KN12PQ. 1 contact in 1 square, 1 not a locator. North 1, "
                     "north-east 0, east 0, south-east 0, south 0, south-west 0, west 0, "
                     "north-west 0. Farthest LZ6Z KN13OL, 88 km at 356°."));

    // The entry page goes on as before; the map follows each contact and the SQUARE typed.
    ENTER(pages, {"144.300", "UT5DV", {}, "59003", "KN18DO", {}, {}, {}});
    QCOMPARE(map->content().dots().size(), std::size_t{2});
    QVERIFY2(map->accessibleDescription().contains("Farthest UT5DV KN18DO, 662 km at 354°."),
             qPrintable(map->accessibleDescription()));
    pages.typeInto(pages.edit("Edit7"), "JN95ki");
    QVERIFY(map->content().typedLocator());
    QCOMPARE(QString::fromStdString(map->content().typedLocator()->locator), QString("JN95KI"));

    // The farthest contact fits the canvas.
    MapCanvas& canvas = map->canvas();
    const PixelPoint far = canvas.view().toPixel(map->content().dots()[1].at);
    QVERIFY(far.x >= 0 && far.x < canvas.width() && far.y >= 0 && far.y < canvas.height());

    // The wheel zooms about the pointer, a drag moves, F fits again.
    // The operator clicks into the map, once the page's own activations have arrived.
    const auto clickIntoMap = [map, &canvas] {
        QTest::qWait(50);
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, QPoint(10, 10));
        map->activateWindow();
        return QTest::qWaitForWindowActive(map);
    };
    QVERIFY(clickIntoMap());
    const double fitted = canvas.view().kmPerPixel();
    wheel(&canvas, QPointF(100, 100), 2);
    QVERIFY(std::abs(canvas.view().kmPerPixel() - fitted / 1.44) < 1e-9);
    const PlanePoint before = canvas.view().middle();
    QTest::mousePress(&canvas, Qt::LeftButton, {}, QPoint(200, 200));
    QTest::mouseMove(&canvas, QPoint(240, 170));
    QTest::mouseRelease(&canvas, Qt::LeftButton, {}, QPoint(240, 170));
    QVERIFY(canvas.view().middle().east < before.east);
    QVERIFY(canvas.view().middle().north < before.north);
    // A farther contact leaves the operator's view as it is; F fits it in.
    const double zoomed = canvas.view().kmPerPixel();
    ENTER(pages, {"144.300", "G4ALE", {}, "59004", "IO91WM", {}, {}, {}});
    QCOMPARE(canvas.view().kmPerPixel(), zoomed);
    QVERIFY(clickIntoMap());
    QTest::keyClick(&canvas, Qt::Key_F);
    QVERIFY(canvas.view().kmPerPixel() > 2 * fitted);
    QCOMPARE(canvas.view().middle().east, 0.0);

    // Escape closes it; Ctrl+M shows the same window again, with a new log shown afresh.
    QTest::keyClick(&canvas, Qt::Key_Escape);
    QTRY_VERIFY(!map->isVisible());
    QVERIFY(pages.leaveWithYes());
    QVERIFY(pages.begin());
    QTest::keyClick(pages.edit("Edit4"), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(pages.entry.findChildren<MapWindow*>().size(), 1);
    QVERIFY(map->isVisible());
    QVERIFY(map->content().dots().empty());
}

void MapWindowTest::aDotIsDrawnWhereTheProjectionPutsItAndNamedWhenPointedAt() {
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "LZ6Z", {}, "59001", "KN13OL", {}, {}, {}});
    ENTER(pages, {"144.300", "9A4V", {}, "59002", "JN95KI", {}, {}, {}});
    // A SQUARE typed before the map opens has its bearing line at once.
    pages.typeInto(pages.edit("Edit7"), "KN05fj");
    QTest::keyClick(pages.edit("Edit4"), Qt::Key_M, Qt::ControlModifier);
    MapWindow* map = pages.entry.findChild<MapWindow*>();
    QVERIFY(map && QTest::qWaitForWindowExposed(map));
    QVERIFY(map->content().typedLocator());
    QCOMPARE(QString::fromStdString(map->content().typedLocator()->locator), QString("KN05FJ"));
    MapCanvas& canvas = map->canvas();

    // Where the projection says, independently of the painter: 88 km at 356° and 461 km at
    // 312° from KN12PQ (haversine), through the canvas's view.
    const AzimuthalProjection projection(*LocatorCentre("KN12PQ"));
    QTRY_VERIFY(map->shorelinesSettled()); // the picture stays as it is from now on
    const QImage picture = canvas.grab().toImage();
    for (const char* locator : {"KN13OL", "JN95KI"}) {
        const PixelPoint at = canvas.view().toPixel(projection.project(*LocatorCentre(locator)));
        QVERIFY2(dotColourNear(picture, at, 2), locator);
    }
    // Nothing red where there is no contact.
    QVERIFY(!dotColourNear(picture, canvas.view().toPixel(PlaneOf({90, 200})), 2));

    // The antenna's heading, where a rotator tells it, is a beam that way and nowhere else.
    map->setAntennaHeading(90);
    const QImage beamed = canvas.grab().toImage();
    const auto pixelAt = [&](const QImage& image, double bearing) {
        const PixelPoint at = canvas.view().toPixel(PlaneOf({bearing, 150}));
        return image.pixel(int(std::lround(at.x)), int(std::lround(at.y)));
    };
    QVERIFY(pixelAt(beamed, 90) != pixelAt(picture, 90));
    QCOMPARE(pixelAt(beamed, 200), pixelAt(picture, 200));
    map->setAntennaHeading(std::nullopt);
    QCOMPARE(canvas.grab().toImage(), picture);

    // Pointing at a dot names it.
    QLabel* pointed = nullptr;
    for (QLabel* label : map->findChildren<QLabel*>()) {
        if (label->text().startsWith("Wheel zooms"))
            pointed = label;
    }
    QVERIFY(pointed);
    // Off the page: the test platform gives the pointer to the page where the two overlap.
    map->move(0, 0);
    QTest::qWait(50);
    const PixelPoint dot = canvas.view().toPixel(map->content().dots()[1].at);
    QTest::mouseMove(&canvas, QPoint(int(std::lround(dot.x)) + 3, int(std::lround(dot.y))));
    const MapDot& named = map->content().dots()[1];
    QTRY_COMPARE(pointed->text(), QString("9A4V JN95KI · 461 km · 312° · ") +
                                      QString::fromStdString(named.date + " " + named.time));
    QCOMPARE(canvas.toolTip(), pointed->text());

    // What Save map… writes, PNG and SVG (the SVG module loaded beside the program).
    QTemporaryDir saved;
    QVERIFY(saved.isValid());
    MapPainter painter;
    for (const char* name : {"map.png", "map.svg"}) {
        const std::filesystem::path path = saved.filePath(name).toStdString();
        SaveMapPicture(painter, map->content(), QSize(320, 200), path,
                       saved.filePath("conlog.txt").toStdString());
        QFile file(QString::fromStdString(path.string()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray start = file.read(64);
        QVERIFY2(start.startsWith(name == std::string("map.png") ? "\x89PNG" : "<?xml"), name);
    }
}

// The saved picture is the window's map at the size chosen, coastlines and borders included, as
// tessarin-export map draws them.
void MapWindowTest::saveMapDrawsTheCoastlinesTheWindowShows() {
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "G4ALE", {}, "59001", "IO91WM", {}, {}, {}});
    QTest::keyClick(pages.edit("Edit4"), Qt::Key_M, Qt::ControlModifier);
    MapWindow* map = pages.entry.findChild<MapWindow*>();
    QVERIFY(map && QTest::qWaitForWindowExposed(map));
    QTRY_VERIFY(map->shorelinesSettled());
    for (QSpinBox* side : map->findChildren<QSpinBox*>())
        side->setValue(side->accessibleName().startsWith("width") ? 400 : 300);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("saved.png");
    QVERIFY(saveThroughTheWindow(*map, path));
    const QImage saved(path);
    QCOMPARE(saved.size(), QSize(400, 300));

    Shorelines shorelines = ReadShorelines();
    QVERIFY2(shorelines.problem.empty(), shorelines.problem.c_str());
    MapPainter withCoasts;
    withCoasts.setShorelines(std::make_shared<const GeoLines>(std::move(shorelines.coasts)),
                             std::make_shared<const GeoLines>(std::move(shorelines.borders)));
    MapPainter without;
    const QImage expected = MapImage(withCoasts, map->content(), saved.size());
    QVERIFY(expected != MapImage(without, map->content(), saved.size())); // coasts on this map
    QCOMPARE(saved.convertToFormat(expected.format()), expected);
}

// Ctrl+M while a call is half typed: the rest of it goes on into STATION, and the map stands
// on the screen beside the page where there is room, else below the entry row and its buttons.
// Run on the offscreen platform and on an X server without a window manager.
void MapWindowTest::theMapOpensBesideThePageAndLeavesItTheKeyboard() {
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "LZ6Z", {}, "59001", "KN13OL", {}, {}, {}});
    QLineEdit* station = pages.edit("Edit4");
    pages.typeInto(station, "DL1");
    QTest::keyClick(station, Qt::Key_M, Qt::ControlModifier);
    MapWindow* map = pages.entry.findChild<MapWindow*>();
    QVERIFY(map && QTest::qWaitForWindowExposed(map));
    QTest::qWait(200); // whatever activation the window system sends has arrived
    QVERIFY(pages.entry.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), station);
    typeText(QApplication::focusWidget(), "ABC");
    QCOMPARE(station->text(), QString("DL1ABC"));

    const QRect available = pages.entry.screen()->availableGeometry();
    const QRect page = pages.entry.frameGeometry();
    const QRect placed = map->frameGeometry();
    QVERIFY2(available.contains(placed), qPrintable(QString("map at %1,%2 %3x%4")
                                                        .arg(placed.x())
                                                        .arg(placed.y())
                                                        .arg(placed.width())
                                                        .arg(placed.height())));
    const int listTop = pages.list()->mapToGlobal(QPoint(0, 0)).y();
    QVERIFY(!placed.intersects(QRect(page.left(), page.top(), page.width(), listTop - page.top())));
    const bool roomBeside = available.right() - page.right() >= map->minimumSizeHint().width() ||
                            page.left() - available.left() >= map->minimumSizeHint().width();
    if (roomBeside)
        QVERIFY(!placed.intersects(page));
    else
        QVERIFY(placed.height() >= map->minimumSizeHint().height());

    // Under a window manager, the map stands above the page where they overlap.
    if (qEnvironmentVariableIsSet("TESSARIN_WINDOW_MANAGER")) {
        const QList<WId> stacking = StackingOrder();
        QVERIFY2(stacking.indexOf(map->winId()) > stacking.indexOf(pages.entry.winId()) &&
                     stacking.indexOf(pages.entry.winId()) >= 0,
                 "the map is below the page");
    }

    // Shown again, it stays where it was.
    map->close();
    QTest::keyClick(station, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowExposed(map));
    QCOMPARE(map->frameGeometry(), placed);
}

// A contact on another band: its dot in the second band's colour, the first band's as before,
// a legend of both, and the window tells the bands.
void MapWindowTest::aSecondBandIsDrawnInItsOwnColour() {
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "LZ6Z", {}, "59001", "KN13OL", {}, {}, {}});
    QTest::keyClick(pages.edit("Edit4"), Qt::Key_M, Qt::ControlModifier);
    MapWindow* map = pages.entry.findChild<MapWindow*>();
    QVERIFY(map && QTest::qWaitForWindowExposed(map));
    QTRY_VERIFY(map->shorelinesSettled());
    pages.entry.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&pages.entry));
    ENTER(pages, {"432.200", "9A4V", {}, "59002", "JN95KI", {}, {}, {}});
    MapCanvas& canvas = map->canvas();
    const QImage picture = canvas.grab().toImage();
    const QColor secondBand = BandDotColour(1);
    const PixelPoint first = canvas.view().toPixel(map->content().dots()[0].at);
    const PixelPoint second = canvas.view().toPixel(map->content().dots()[1].at);
    QVERIFY(dotColourNear(picture, first, 2) && !colourNear(picture, first, 2, secondBand));
    QVERIFY(colourNear(picture, second, 2, secondBand) && !dotColourNear(picture, second, 2));
    QVERIFY(colourNear(picture, {18, 52}, 24, secondBand)); // the legend
    QVERIFY2(map->accessibleDescription().contains(" By band: 2m 1, 70cm 1. "),
             qPrintable(map->accessibleDescription()));
}

// Answers the dialogs Save map… opens as the operator would: the file's name, Yes to replacing
// it, OK to a report, whose text is kept. Looked for among the windows as well: a dialog opened
// from a queued call is not always the active modal widget offscreen.
class SaveDialogs : public QObject {
public:
    explicit SaveDialogs(QString fileName) : fileName_(std::move(fileName)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &SaveDialogs::answer);
        timer_.start();
    }
    QStringList reports;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->isModal() &&
                (qobject_cast<QMessageBox*>(top) || (!modal && qobject_cast<QFileDialog*>(top))))
                modal = top;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (!files->isVisible())
                return;
            auto* typed = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (typed == nullptr)
                return;
            typed->setText(fileName_);
            QTest::keyClick(typed, Qt::Key_Return);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click();
            } else {
                reports << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        }
    }
    QString fileName_;
    QTimer timer_;
};

// The picture is drawn on a thread of its own: the entry page takes keys meanwhile. Save map…
// never replaces the open log's recovery copy, here through a link named as a picture.
void MapWindowTest::saveMapDrawsWhileThePageAnswersAndNeverReplacesTheCopy() {
    emptyWorkDir();
    ProgramPages& pages = *pages_;
    QVERIFY(pages.begin(kHeader));
    ENTER(pages, {"144.300", "LZ6Z", {}, "59001", "KN13OL", {}, {}, {}});
    QLineEdit* station = pages.edit("Edit4");
    QTest::keyClick(station, Qt::Key_M, Qt::ControlModifier);
    MapWindow* map = pages.entry.findChild<MapWindow*>();
    QVERIFY(map && QTest::qWaitForWindowExposed(map));
    for (QSpinBox* side : map->findChildren<QSpinBox*>())
        side->setValue(6000);
    {
        SaveDialogs dialogs(QDir::current().filePath("big.png"));
        QSignalSpy saved(map, &MapWindow::mapSaved);
        QMetaObject::invokeMethod(map, &MapWindow::saveMap, Qt::QueuedConnection);
        QTRY_VERIFY(map->saving());
        pages.entry.activateWindow();
        station->setFocus();
        QTest::keyClicks(station, "9A4V");
        QCOMPARE(station->text(), QString("9A4V"));
        QVERIFY(map->saving());
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 60000);
        QVERIFY(!map->saving());
        QVERIFY(dialogs.reports.isEmpty());
    }
    QVERIFY2(QFile::exists("big.png"), qPrintable(QDir::current().entryList().join(' ')));
    QImageReader picture(QStringLiteral("big.png"));
    QVERIFY2(picture.canRead(), qPrintable(QString::number(QFileInfo("big.png").size())));
    QCOMPARE(picture.size(), QSize(6000, 6000));

    const QByteArray before = readFile("conlog-recovery.txt");
    QVERIFY(!before.isEmpty());
    // A link to a copy's name that is not there yet: no question of replacing it comes first.
    QVERIFY(QFile::link(QStringLiteral("conlog-recovery-9.txt"), QStringLiteral("map.png")));
    for (QSpinBox* side : map->findChildren<QSpinBox*>())
        side->setValue(320);
    {
        SaveDialogs dialogs(QDir::current().filePath("map.png"));
        QSignalSpy saved(map, &MapWindow::mapSaved);
        QMetaObject::invokeMethod(map, &MapWindow::saveMap, Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 20000);
        QCOMPARE(dialogs.reports.size(), 1);
        QVERIFY2(dialogs.reports[0].contains("is a recovery copy"), qPrintable(dialogs.reports[0]));
    }
    QCOMPARE(readFile("conlog-recovery.txt"), before);
    QVERIFY(!QFile::exists(QStringLiteral("conlog-recovery-9.txt")));
    QVERIFY(pages.leaveWithYes());
}

QTEST_MAIN(MapWindowTest)
#include "map_window_test.moc"
