// Text measuring through SDL_ttf, with no window: lines, wrapping, scale and missing fonts.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/core_testing.h"
#include "platform/text.h"

namespace {

// Measures strings with real font files and checks relations between the results, such as two
// lines being twice as high as one, rather than exact sizes that vary with the font library. The
// measurer works through a shared TextEngine, which supplies fonts and remembers the files it
// could not find. The engine member has to stay declared before measurer, whose initializer reads
// it. Before ::, the name engine still means the namespace, as lookup there skips variables.
class TextTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::TextEngine> engine = std::make_shared<engine::TextEngine>();
    engine::SdlTextMeasurer measurer{engine, 1};
    engine::TextSize size(const std::string& t, double wrap = 0, const char* font = fixtures::dejaVuSans()) {
        return measurer.measure(t, font, 20, wrap);
    }
};

TEST_F(TextTest, LinesStackAndTheWidestLineWins) {
    auto one = size("Слово");
    auto two = size("Слово\nещё одно слово");
    EXPECT_GT(one.width, 20);
    EXPECT_GT(two.width, one.width);
    EXPECT_DOUBLE_EQ(two.height, 2 * one.height);
    EXPECT_DOUBLE_EQ(size("a\n\nb").height, 3 * one.height);  // an empty line still takes its place
    EXPECT_GT(size("W").width, size("i").width);
    EXPECT_EQ(size("").width, 0);
}

TEST_F(TextTest, WrappingBreaksBetweenWordsAndInsideTooLongWords) {
    auto line = size("x");
    auto wrapped = size("один два три четыре пять шесть", 100);
    EXPECT_DOUBLE_EQ(wrapped.width, 100);  // the box is the wrap width, whatever the lines
    EXPECT_GE(wrapped.height, 3 * line.height);
    auto fits = size("один", 100);
    EXPECT_DOUBLE_EQ(fits.height, line.height);
    // A word wider than the box is broken between letters rather than overflowing.
    auto longWord = size("ВВВВВВВВВВВВВВВВВВВВ", 60);
    EXPECT_GE(longWord.height, 3 * line.height);
}

TEST_F(TextTest, LayoutKeepsEveryLineWithinTheWrapWidth) {
    TTF_Font* f = engine->font(fixtures::carlito(), 20);
    ASSERT_NE(f, nullptr);
    // The double space is a place where a break could leave an empty line or a trailing blank that
    // overruns the width.
    auto l = engine->layout("Очень длинное предложение из многих слов  с двойным пробелом", f, 120);
    ASSERT_GT(l.lines.size(), 2u);
    for (size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_LE(l.lineWidths[i], 120) << l.lines[i];
        EXPECT_FALSE(l.lines[i].empty());
    }
}

TEST_F(TextTest, ContentSizeHardlyDependsOnTheScreenScale) {
    engine::SdlTextMeasurer big(engine, 3.375);
    auto a = size("Найди все слова");
    auto b = big.measure("Найди все слова", fixtures::dejaVuSans(), 20, 0);
    // 20 units are 67.5 pixels at this scale, and glyph sizes round differently there, so the two
    // results agree only within 8 percent.
    EXPECT_NEAR(b.width, a.width, a.width * 0.08);
    EXPECT_NEAR(b.height, a.height, a.height * 0.08);
}

TEST(TextMeasurer, InstalledMeasurerSizesTextNodes) {
    // newText() is not handed a measurer: it uses the one installed here, so a node's size is
    // known before anything is drawn.
    engine::installSdlTextMeasurer(2);
    engine::TextOptions o;
    o.text = "Слово";
    o.font = fixtures::dejaVuSans();
    o.fontSize = 20;
    auto one = engine::newText(nullptr, o);
    o.text = "Слово\nСлово";
    auto two = engine::newText(nullptr, o);
    EXPECT_GT(one->width, 20);
    EXPECT_NEAR(two->height, 2 * one->height, 1e-9);
    EXPECT_NEAR(two->width, one->width, 1e-9);
    engine::resetCoreForTests();
}

TEST_F(TextTest, MissingFontMeasuresNothingAndIsNamed) {
    auto s = size("text", 0, "/nowhere/font.ttf");
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(engine->missingFiles().count("/nowhere/font.ttf"), 1u);
}

}  // namespace
