// SPDX-License-Identifier: GPL-3.0-or-later
// The window icon's comparison: another processor's rasteriser rounds a few pixels one step
// apart, and the icon still matches; a wrong, shifted, scaled or missing image does not.
#include "window_icon/icon_compare/icon_pixels.h"

#include <QProcess>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace tessarin::testing;

Q_DECLARE_METATYPE(std::function<void(std::vector<IconImage>&)>)

namespace {

using Change = std::function<void(std::vector<IconImage>&)>;

std::vector<IconImage> FixtureIcon() {
    QProcess gunzip;
    gunzip.start("gzip", {"-dc", TESSARIN_ICON_FIXTURE});
    if (!gunzip.waitForFinished(60000) || gunzip.exitCode() != 0)
        qFatal("the icon fixture cannot be unpacked");
    std::string error;
    const auto images = ParseIconProperty(gunzip.readAllStandardOutput().toStdString(), &error);
    if (!images)
        qFatal("the icon fixture is not a property: %s", error.c_str());
    return *images;
}

// One step up or down in one channel, as a different rounding gives.
void NudgeChannel(std::uint32_t& pixel, int shift) {
    const std::uint32_t value = (pixel >> shift) & 0xffU;
    const std::uint32_t nudged = value == 0xff ? value - 1 : value + 1;
    pixel = (pixel & ~(0xffU << shift)) | (nudged << shift);
}

// The 20 words in 21,768 that another machine's processor painted one step apart: spread over
// the images and the channels.
void TwentyOffByOne(std::vector<IconImage>& images) {
    for (int n = 0; n < 20; ++n) {
        IconImage& image = images[static_cast<std::size_t>(n) % images.size()];
        const std::size_t at = (static_cast<std::size_t>(n) * 7919U) % image.pixels.size();
        NudgeChannel(image.pixels[at], 8 * (n % 4));
    }
}

// The given share of the image's pixels, the first ones, one step apart in their blue channel.
void NudgeShare(IconImage& image, double share) {
    const auto count = static_cast<std::size_t>(share * static_cast<double>(image.pixels.size()));
    for (std::size_t i = 0; i < count; ++i)
        NudgeChannel(image.pixels[i], 0);
}

void ShiftedRight(std::vector<IconImage>& images) {
    IconImage& image = images.back();
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = image.width - 1; x > 0; --x)
            image.pixels[y * image.width + x] = image.pixels[y * image.width + x - 1];
}

// The largest image drawn at half its size and doubled again: the size the window manager reads
// is right, but the pixels are a scaled copy.
void ScaledFromHalf(std::vector<IconImage>& images) {
    IconImage& image = images.back();
    const std::vector<std::uint32_t> original = image.pixels;
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x)
            image.pixels[y * image.width + x] = original[(y / 2 * 2) * image.width + x / 2 * 2];
}

} // namespace

class IconCompareTest : public QObject {
    Q_OBJECT

private slots:
    void iconsAreComparedWithinRounding_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("alike");
        QTest::newRow("the same icon") << Change([](auto&) {}) << true;
        QTest::newRow("20 words one step apart, as another processor rounds")
            << Change(TwentyOffByOne) << true;
        QTest::newRow("one pixel three steps apart") << Change([](auto& images) {
            for (int step = 0; step < 3; ++step)
                NudgeChannel(images[0].pixels[120], 16);
        }) << false;
        QTest::newRow("every pixel one step apart: a different colour") << Change([](auto& images) {
            for (IconImage& image : images)
                for (std::uint32_t& pixel : image.pixels)
                    NudgeChannel(pixel, 0);
        }) << false;
        // The share rounding may account for is 2 % of an image's pixels, at one or two steps.
        QTest::newRow("2 % of the largest image one step apart")
            << Change([](auto& images) { NudgeShare(images.back(), 0.02); }) << true;
        QTest::newRow("3 % of the largest image one step apart")
            << Change([](auto& images) { NudgeShare(images.back(), 0.03); }) << false;
        QTest::newRow("shifted by one pixel") << Change(ShiftedRight) << false;
        QTest::newRow("scaled up from half the size") << Change(ScaledFromHalf) << false;
        QTest::newRow("upside down") << Change([](auto& images) {
            IconImage& image = images[0];
            for (std::uint32_t y = 0; y < image.height / 2; ++y)
                std::swap_ranges(image.pixels.begin() + y * image.width,
                                 image.pixels.begin() + (y + 1) * image.width,
                                 image.pixels.begin() + (image.height - 1 - y) * image.width);
        }) << false;
        QTest::newRow("a size missing") << Change([](auto& images) { images.pop_back(); }) << false;
        QTest::newRow("no icon at all") << Change([](auto& images) { images.clear(); }) << false;
    }

    void iconsAreComparedWithinRounding() {
        QFETCH(Change, change);
        QFETCH(bool, alike);
        const std::vector<IconImage> expected = FixtureIcon();
        QVERIFY(expected.size() >= 2);
        std::vector<IconImage> actual = expected;
        change(actual);
        const std::string difference = IconDifference(expected, actual);
        QVERIFY2(difference.empty() == alike, difference.c_str());
    }

    // What xprop prints for a window without the property, or a property cut short.
    void whatIsNotAnIconIsRefused_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("no property") << "_NET_WM_ICON:  not found.";
        QTest::newRow("a size without pixels") << "_NET_WM_ICON = 16, 16, 0, 0";
        QTest::newRow("a width alone") << "_NET_WM_ICON = 1, 1, 7, 16";
        QTest::newRow("not numbers") << "_NET_WM_ICON = 1, 1, x";
    }

    void whatIsNotAnIconIsRefused() {
        QFETCH(QString, text);
        std::string error;
        QVERIFY(!ParseIconProperty(text.toStdString(), &error));
        QVERIFY(!error.empty());
    }
};

QTEST_GUILESS_MAIN(IconCompareTest)
#include "icon_compare_test.moc"
