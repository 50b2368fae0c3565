// SPDX-License-Identifier: GPL-3.0-or-later
// The map without a picture: the projection against bearings and distances computed
// independently (haversine), the view's fit, zoom and drag, the grid of squares, what the map
// takes from the log and its summary for a screen reader.
// moc cannot parse the C++20 library headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "formats/contest_files.h"
#include "formats/log_score.h"
#include "formats/typed_square.h"
#include "known_stations/distance_and_bearing.h"
#include "map/map_content.h"
#include "map/map_grid.h"
#include "map/map_projection.h"
#endif

#include <QTest>
#include <cmath>
#include <string>
#include <vector>

using namespace tessarin;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

Contact contact(std::string station, std::string square, std::string time = "14:07") {
    Contact c;
    c.date = "12/05/2016";
    c.time = std::move(time);
    c.station = std::move(station);
    c.square = std::move(square);
    return c;
}

bool near(double a, double b, double within) {
    return std::abs(a - b) <= within;
}

} // namespace

class MapTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void projectionMatchesIndependentValues_data();
    void projectionMatchesIndependentValues();
    void viewFitsZoomsAndPans();
    void squaresAndTheirGrid();
    void ringsHaveRoundSteps_data();
    void ringsHaveRoundSteps();
    void contentFollowsTheLog();
    void typedLocatorAndAntennaHeading();
    void pointingAtADotAndTheSummary();
    void eachBandApart();
    void squaresAreReadAsTheScoreAndTheFilesReadThem_data();
    void squaresAreReadAsTheScoreAndTheFilesReadThem();
};

void MapTest::projectionMatchesIndependentValues_data() {
    QTest::addColumn<QString>("locator");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("north");
    // From KN22ID, by the haversine formula and atan2 on the same 111.2 km-a-degree sphere.
    QTest::newRow("itself") << "KN22ID" << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("near, west-north-west") << "KN12PQ" << 297.8567 << 130.970 << -115.793 << 61.197;
    QTest::newRow("north") << "KN18DO" << 346.1244 << 742.457 << -178.052 << 720.791;
    QTest::newRow("south-east") << "KM46CK" << 153.4885 << 702.440 << 313.554 << -628.574;
    QTest::newRow("four characters") << "LO05" << 32.8341 << 1894.898 << 1027.429 << 1592.178;
    QTest::newRow("London") << "IO91WM" << 307.6352 << 2142.625 << -1696.775 << 1308.356;
    QTest::newRow("America") << "FN31PR" << 307.0237 << 7557.446 << -6033.761 << 4550.684;
    QTest::newRow("nearly antipodal") << "QF56OD" << 96.9668 << 15316.352 << 15203.266 << -1857.779;
}

void MapTest::projectionMatchesIndependentValues() {
    QFETCH(QString, locator);
    QFETCH(double, bearing);
    QFETCH(double, km);
    QFETCH(double, east);
    QFETCH(double, north);
    const AzimuthalProjection projection(*LocatorCentre("KN22ID"));
    const BearingDistance polar = projection.polar(*LocatorCentre(locator.toStdString()));
    QVERIFY2(near(polar.bearing, bearing, 0.001), qPrintable(QString::number(polar.bearing)));
    QVERIFY2(near(polar.km, km, 0.01), qPrintable(QString::number(polar.km)));
    const PlanePoint at = projection.project(*LocatorCentre(locator.toStdString()));
    QVERIFY2(near(at.east, east, 0.01) && near(at.north, north, 0.01),
             qPrintable(QString("%1 %2").arg(at.east).arg(at.north)));
    // And back from the plane to the bearing and distance.
    const BearingDistance back = PolarOf(at);
    QVERIFY(near(back.km, km, 0.01));
    if (km > 0)
        QVERIFY(near(back.bearing, bearing, 0.001));
}

void MapTest::viewFitsZoomsAndPans() {
    MapView view(800, 600);
    view.fit(1000);
    // The circle fills the shorter side but for the labels' margin, centred.
    const PixelPoint north = view.toPixel(PlaneOf({0, 1000}));
    QVERIFY(near(north.x, 400, 1e-9) && north.y > 0 && north.y < 50);
    const PixelPoint east = view.toPixel(PlaneOf({90, 1000}));
    QVERIFY(near(east.x - 400, 300 - north.y, 1e-9));
    QVERIFY(view.visibleRadiusKm() > 1000);
    // An empty log still shows 50 km around the centre.
    MapView empty(800, 600);
    empty.fit(0);
    QVERIFY(near(empty.kmPerPixel(), 50 / (300 * 0.88), 1e-12));

    // Zooming keeps the point under the pointer where it was.
    const PixelPoint pointer{650, 120};
    const PlanePoint under = view.toPlane(pointer);
    const double scale = view.kmPerPixel();
    view.zoom(2, pointer);
    QVERIFY(near(view.kmPerPixel(), scale / 2, 1e-12));
    const PixelPoint still = view.toPixel(under);
    QVERIFY(near(still.x, pointer.x, 1e-6) && near(still.y, pointer.y, 1e-6));
    // A drag moves the plane with the pointer; toPlane undoes toPixel.
    const PixelPoint before = view.toPixel(under);
    view.pan(-30, 45);
    const PixelPoint after = view.toPixel(under);
    QVERIFY(near(after.x, before.x - 30, 1e-6) && near(after.y, before.y + 45, 1e-6));
    const PlanePoint back = view.toPlane(after);
    QVERIFY(near(back.east, under.east, 1e-6) && near(back.north, under.north, 1e-6));
    // Zoom has limits; a fit afterwards centres again.
    for (int i = 0; i < 100; ++i)
        view.zoom(10, pointer);
    QCOMPARE(view.kmPerPixel(), 0.01);
    view.fit(1000);
    QVERIFY(near(view.toPixel({0, 0}).x, 400, 1e-9) && near(view.toPixel({0, 0}).y, 300, 1e-9));
}

void MapTest::squaresAndTheirGrid() {
    QCOMPARE(q(SquareAt({42.73, 23.31})), QString("KN12"));
    QCOMPARE(q(SquareAt({42.7, 24.7})), QString("KN22"));
    QCOMPARE(q(SquareAt({51.5, -0.1})), QString("IO91"));
    QCOMPARE(q(SquareAt({-33.9, 151.2})), QString("QF56"));
    QCOMPARE(q(SquareAt({90, 180})), QString("AR09")); // the antimeridian wraps to the west's
    QCOMPARE(q(SquareAt({-90, -180})), QString("AA00"));

    const AzimuthalProjection projection(*LocatorCentre("KN22ID"));
    const SquareGrid grid = GridWithin(projection, 300);
    std::vector<std::string> names;
    for (const SquareLabel& label : grid.labels) {
        names.push_back(label.square);
        QVERIFY(std::hypot(label.at.east, label.at.north) <= 300);
    }
    for (const char* expected : {"KN22", "KN12", "KN32", "KN23", "KN21"})
        QVERIFY2(std::find(names.begin(), names.end(), expected) != names.end(), expected);
    QVERIFY(std::find(names.begin(), names.end(), "KN18") == names.end());
    QVERIFY(!grid.lines.empty());
    for (const PlaneLine& line : grid.lines) {
        QVERIFY(line.size() > 1);
        for (const PlanePoint& point : line)
            QVERIFY(std::hypot(point.east, point.north) <= 300);
    }
    // The whole globe is every square once.
    QCOMPARE(GridWithin(projection, 25000).labels.size(), std::size_t{180 * 180});

    // A square's outline passes through its corners and closes.
    const PlaneLine outline = SquareOutline(projection, "kn22");
    QCOMPARE(outline.size(), std::size_t{33});
    const PlanePoint southWest = projection.project({42, 24});
    QVERIFY(near(outline.front().east, southWest.east, 1e-9));
    QVERIFY(near(outline.back().north, southWest.north, 1e-9));
    const PlanePoint northEast = projection.project({43, 26});
    QVERIFY(near(outline[16].east, northEast.east, 1e-9) &&
            near(outline[16].north, northEast.north, 1e-9));
    QVERIFY(SquareOutline(projection, "ZZ99").empty());
}

void MapTest::ringsHaveRoundSteps_data() {
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("step");
    QTest::newRow("50 km") << 50.0 << 10.0;
    QTest::newRow("131 km") << 131.0 << 25.0;
    QTest::newRow("742 km") << 742.0 << 200.0;
    QTest::newRow("1000 km") << 1000.0 << 200.0;
    QTest::newRow("2143 km") << 2143.0 << 500.0;
    QTest::newRow("15316 km") << 15316.0 << 5000.0;
}

void MapTest::ringsHaveRoundSteps() {
    QFETCH(double, radius);
    QFETCH(double, step);
    QCOMPARE(RingStepKm(radius), step);
    const std::vector<double> rings = RingsKm(radius);
    QVERIFY(rings.size() >= 2 && rings.size() <= 6);
    QCOMPARE(rings.front(), step);
    QVERIFY(rings.back() <= radius + 1e-6 && rings.back() + step > radius);
}

void MapTest::contentFollowsTheLog() {
    std::vector<Contact> log = {contact("LZ1KU", "KN12PQ"), contact("SN7L", "JO-bad"),
                                contact("OK2KKW", "JN99AJ")};
    MapContent content;
    content.restart("kn22id", log);
    QVERIFY(content.projection());
    QCOMPARE(content.dots().size(), std::size_t{2});
    QCOMPARE(content.withoutLocator(), std::size_t{1});
    QCOMPARE(content.workedSquares(), (std::set<std::string>{"JN99", "KN12"}));
    QCOMPARE(content.farthest(), std::optional<std::size_t>(1));
    QCOMPARE(q(content.dots()[0].locator), QString("KN12PQ"));

    // New contacts are added; a farther one becomes the farthest.
    log.push_back(contact("UT5DV", "kn18do"));
    log.push_back(contact("LZ2HQ", "KN12"));
    QVERIFY(content.follow("kn22id", log));
    QCOMPARE(content.dots().size(), std::size_t{4});
    QCOMPARE(q(content.dots()[content.farthest().value()].station), QString("OK2KKW"));
    QCOMPARE(content.workedSquares().size(), std::size_t{3});
    QVERIFY(!content.follow("kn22id", log));
    // Another log as long as this one or longer starts afresh too.
    std::vector<Contact> other = log;
    other[4].station = "YO2KQT"; // where the last contact taken stood
    other.push_back(contact("9A1A", "JN95"));
    QVERIFY(content.follow("kn22id", other));
    QCOMPARE(content.dots().size(), std::size_t{5});
    QCOMPARE(q(content.dots()[3].station), QString("YO2KQT"));
    QVERIFY(content.follow("kn22id", log)); // and back: one contact fewer
    QCOMPARE(content.dots().size(), std::size_t{4});
    // A new log (fewer contacts) or another own square starts afresh.
    log.resize(1);
    QVERIFY(content.follow("kn22id", log));
    QCOMPARE(content.dots().size(), std::size_t{1});
    QVERIFY(content.follow("KN12PQ", log));
    QVERIFY(near(content.dots()[0].polar.km, 0, 1e-9));

    // Without an own locator nothing is placed, but the contacts are counted.
    content.restart("", log);
    QVERIFY(!content.projection());
    QVERIFY(content.dots().empty());
    QCOMPARE(content.contactCount(), std::size_t{1});
    QVERIFY(!content.farthest());
}

void MapTest::typedLocatorAndAntennaHeading() {
    MapContent content;
    // Typed before the map has its centre, it is placed once the log gives one.
    content.setTypedLocator("KN18DO");
    QVERIFY(!content.typedLocator());
    content.restart("KN22ID", {});
    QVERIFY(content.typedLocator());
    content.setTypedLocator("KN1");
    QVERIFY(!content.typedLocator());
    content.setTypedLocator("kn18do");
    QVERIFY(content.typedLocator());
    QCOMPARE(q(content.typedLocator()->locator), QString("KN18DO"));
    QVERIFY(near(content.typedLocator()->polar.bearing, 346.1244, 0.001));
    // The typed locator is placed again when the centre changes.
    content.restart("KN12PQ", {});
    QVERIFY(content.typedLocator());
    QVERIFY(!near(content.typedLocator()->polar.bearing, 346.1244, 1));

    content.setAntennaHeading(-30);
    QCOMPARE(content.antennaHeading(), std::optional<double>(330));
    content.setAntennaHeading(725);
    QCOMPARE(content.antennaHeading(), std::optional<double>(5));
    content.setAntennaHeading(std::nan(""));
    QVERIFY(!content.antennaHeading());
}

void MapTest::pointingAtADotAndTheSummary() {
    const std::vector<Contact> log = {
        contact("LZ1KU", "KN12PQ", "23:58"), contact("LZ2HQ", "KN12PQ", "00:03"),
        contact("UT5DV", "KN18DO"),          contact("YO2KQT", "KN05"),
        contact("SN7L", "not here"),         contact("9A1A", "JN95"),
    };
    MapContent content;
    content.restart("KN22ID", log);
    MapView view(600, 600);
    view.fit(content.farthestKm());
    // Two dots on one spot: the newer is named.
    const PixelPoint at = view.toPixel(content.dots()[0].at);
    const std::optional<std::size_t> pointed = DotNear(content, view, {at.x + 3, at.y - 2}, 6);
    QCOMPARE(pointed, std::optional<std::size_t>(1));
    QCOMPARE(q(DotText(content, content.dots()[*pointed])),
             QString("LZ2HQ KN12PQ · 130 km · 298° · 12/05/2016 00:03"));
    QVERIFY(!DotNear(content, view, {at.x + 30, at.y}, 6));

    QCOMPARE(CompassEighth(0), 0);
    QCOMPARE(CompassEighth(22.4), 0);
    QCOMPARE(CompassEighth(22.5), 1);
    QCOMPARE(CompassEighth(337.5), 0);
    QCOMPARE(CompassEighth(337.4), 7);
    QCOMPARE(q(MapSummary(content)),
             QString("Map centred on KN22ID. 5 contacts in 4 squares, 1 not a locator. North 1, "
                     "north-east 0, east 0, south-east 0, south 0, south-west 0, west 0, "
                     "north-west 4. Farthest UT5DV KN18DO, 742 km at 346°."));
    MapContent noCentre;
    noCentre.restart("", log);
    QCOMPARE(q(MapSummary(noCentre)),
             QString("The map needs your grid square on the set-up page. 6 contacts logged."));
}

// Each band's dots apart: the same locator on two bands is a spot on each, the bands in the
// order first worked, and what is told of a dot or the map names them.
void MapTest::eachBandApart() {
    const auto on = [](std::string frequency, std::string station, std::string square) {
        Contact c = contact(std::move(station), std::move(square));
        c.frequency = std::move(frequency);
        return c;
    };
    const std::vector<Contact> log{on("432.2", "LZ6Z", "KN13OL"), on("144.3", "LZ6Z", "KN13OL"),
                                   on("144300", "UT5DV", "KN18DO"), on("100", "9A4V", "JN95KI"),
                                   on("432.2", "HA8IH", "KN06LN")};
    MapContent content;
    content.restart("KN12PQ", log);
    QCOMPARE(content.bands(), (std::vector<std::string>{"70cm", "2m", "no band"}));
    std::vector<std::size_t> bands;
    for (const MapDot& dot : content.dots())
        bands.push_back(dot.band);
    QCOMPARE(bands, (std::vector<std::size_t>{0, 1, 1, 2, 0}));
    QCOMPARE(content.spots().size(), std::size_t{5});
    QCOMPARE(content.spots()[1].band, std::size_t{1});
    QCOMPARE(content.spots()[0].at.east, content.spots()[1].at.east);
    QCOMPARE(q(DotText(content, content.dots()[0])),
             QString("LZ6Z KN13OL · 70cm · 88 km · 356° · 12/05/2016 14:07"));
    QVERIFY2(q(MapSummary(content)).contains(" squares. By band: 70cm 2, 2m 2, no band 1. North "),
             MapSummary(content).c_str());
    // One band: told as always.
    content.restart("KN12PQ", std::vector<Contact>(log.begin() + 1, log.begin() + 3));
    QCOMPARE(content.bands().size(), std::size_t{1});
    QCOMPARE(q(DotText(content, content.dots()[0])),
             QString("LZ6Z KN13OL · 88 km · 356° · 12/05/2016 14:07"));
    QVERIFY(!q(MapSummary(content)).contains("By band"));
}

void MapTest::squaresAreReadAsTheScoreAndTheFilesReadThem_data() {
    QTest::addColumn<QString>("ownSquare");
    QTest::addColumn<QString>("typedSquare");
    QTest::newRow("blank after a square, an accent") << "KN12PQ"
                                                     << "KN05FÖ";
    QTest::newRow("blanks around the own square") << "KN12PQ "
                                                  << "\tkn05fö ";
}

// The same log read by the score line, the distance-and-bearing line, the export and the map:
// each takes the same squares as locators and tells the same distances, km as km.
void MapTest::squaresAreReadAsTheScoreAndTheFilesReadThem() {
    QFETCH(QString, ownSquare);
    QFETCH(QString, typedSquare);
    EntrantHeader header;
    header.values[EntrantHeader::kCallSignSent] = "LZ1JH";
    header.values[EntrantHeader::kGridSquareSent] = ownSquare.toStdString();
    std::vector<Contact> log = {contact("YO2KQT", "KN22ID"), contact("LZ2HQ", "KN05FÖ"),
                                contact("UT5DV", "KN04FL ")};
    LogScore score;
    score.restart(header, log);
    MapContent map;
    map.restart(header.values[EntrantHeader::kGridSquareSent], log);

    QCOMPARE(q(ScoreLineText(score.score())),
             QString("3 contacts · 830 points · 3 squares · best LZ2HQ KN05FO 395 km · last UT5DV "
                     "302 km"));
    QCOMPARE(q(MapSummary(map)),
             QString("Map centred on KN12PQ. 3 contacts in 3 squares. North 0, north-east 0, "
                     "east 0, south-east 1, south 0, south-west 0, west 0, north-west 2. Farthest "
                     "LZ2HQ KN05FO, 395 km at 326°."));
    QCOMPARE(q(DistanceAndBearingText(SquareAsFiled(ownSquare.toStdString()),
                                      SquareAsFiled(typedSquare.toStdString()))),
             QString("KN05FO  395 km  326°"));

    // The export claims the farthest contact's points (its whole km plus one) as EDI's CODXC.
    std::vector<LoggedContact> logged;
    for (Contact& c : log) {
        c.frequency = "144.300";
        c.report = "59";
        c.received = "59001";
        logged.push_back({c.station, {}, c});
    }
    const PreparedLog prepared = PrepareExport(header, logged);
    const std::vector<std::string> claim = ClaimedScoreLines(prepared);
    QCOMPARE(q(claim.at(0)),
             QString("Claimed score, 2m: 3 contacts, 830 points, 3 locator squares, "
                     "best DX LZ2HQ KN05FO 395 km (396 points)"));
    const std::string edi =
        ContestFileTexts(ContestFormat::Edi, prepared, ProgramStampAt("tessarin", "1", 0))
            .at(0)
            .text;
    QVERIFY2(edi.find("\nCODXC=LZ2HQ;KN05FO;396\r\n") != std::string::npos, edi.c_str());

    // SQUARE as it is typed is marked where the distance-and-bearing line measures it from.
    map.setTypedLocator(typedSquare.toStdString());
    QVERIFY(map.typedLocator());
    QCOMPARE(q(map.typedLocator()->locator), QString("KN05FO"));
}

QTEST_APPLESS_MAIN(MapTest)
#include "map_test.moc"
