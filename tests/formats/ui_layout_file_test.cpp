// UI layout files: what a good file gives, and the message for every kind of bad one.

#include <gtest/gtest.h>

#include <string>

#include "common/random.hpp"
#include "formats/ui_layout_file.hpp"

namespace skv {
namespace {

// Feeds TOML texts to UiLayoutFile::parse and checks either the layout it returns or the message
// it gives. This text is the good file: one test reads its canvas and three elements field by
// field, and the last test damages copies of it at random. Bad files are mostly built with el(),
// which wraps a body in a minimal element so that the expected line numbers are easy to work out.
// Two further tests go past the limits on element depth and on TOML nesting. A result holds either
// a layout or an error, and the tests check ok() before they use the layout.
const char* kGood = R"(
[canvas]
name = "Popup"
reference = [1280, 720]
match = 0.25
sort_order = 3

[palette]
panel = "#10203080"
gold = [1, 0.8, 0.1]

[fonts]
title = { size = 40, bold = true }

[[element]]
name = "panel"
anchor = "center"
size = [600, 400]
portrait = { size = [660, 900], position = [0, 40] }
image = { color = "panel", sprite = "round", fill = "radial", fill_amount = 0.25 }

[[element]]
name = "title"
parent = "panel"
anchor = "top_stretch"
position = [0, -20]
size = [-40, 60]
text = { string = "Level complete", font = "title", color = "gold", align = "left" }

[[element]]
name = "next"
parent = "panel"
active = false
anchor = [0.5, 0]
pivot = [0.5, 0]
position = [0, 24]
size = [240, 72]
image = { color = "#ffffff" }
text = { string = "NEXT", size = 30 }
button = { on_click = [{ object = "Canvas handler", operation = "next_level" }], interactable = false }
)";

TEST(UiLayoutFile, AGoodFileGivesItsCanvasAndElements) {
    UiLayoutLoad r = UiLayoutFile::parse(kGood, "good.toml");
    // ASSERT, because the layout is dereferenced on the next line and a refused file has none to
    // give.
    ASSERT_TRUE(r.ok()) << r.error;
    const UiLayout& l = *r.layout;
    EXPECT_EQ(l.canvas_name, "Popup");
    EXPECT_FLOAT_EQ(l.match_width_or_height, 0.25f);
    EXPECT_EQ(l.sort_order, 3);
    // The elements are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(l.elements.size(), 3u);

    const UiElement& panel = l.elements[0];
    // A parent is an index into the elements, and -1 marks an element directly on the canvas.
    EXPECT_EQ(panel.parent, -1);
    // The name 'center' stands for a single point, half way along both axes.
    EXPECT_EQ(panel.place.anchor_min, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(panel.place.size, (Vec2{600, 400}));
    ASSERT_TRUE(panel.portrait);
    EXPECT_EQ(panel.portrait->size, (Vec2{660, 900}));
    EXPECT_EQ(panel.portrait->anchored_position, (Vec2{0, 40}));
    EXPECT_EQ(panel.portrait->anchor_min, panel.place.anchor_min);  // inherited
    ASSERT_TRUE(panel.image);
    // The colour is looked up in the palette, where the last two digits of #10203080 are the
    // alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(panel.image->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(panel.image->sprite, "round");
    EXPECT_EQ(panel.image->fill, UiImage::Fill::radial);
    EXPECT_FLOAT_EQ(panel.image->fill_amount, 0.25f);

    // A band across the top: stretched across, pinned to the top edge.
    const UiElement& title = l.elements[1];
    // The name 'panel' has become its index, 0. A parent has to be defined above its children, so
    // this index is lower than the element's own.
    EXPECT_EQ(title.parent, 0);
    EXPECT_EQ(title.place.anchor_min, (Vec2{0, 1}));
    EXPECT_EQ(title.place.anchor_max, (Vec2{1, 1}));
    // The file gives no pivot for this element; it comes with the anchor name 'top_stretch'.
    EXPECT_EQ(title.place.pivot, (Vec2{0.5f, 1}));
    // A negative width is accepted because the anchors lie apart along x. For an element anchored
    // to a point the same sign is refused, as the bad files show.
    EXPECT_EQ(title.place.size, (Vec2{-40, 60}));
    ASSERT_TRUE(title.text);
    // Size and weight both come from the 'title' entry of [fonts], since the text itself names
    // neither.
    EXPECT_FLOAT_EQ(title.text->size, 40);
    EXPECT_TRUE(title.text->bold);
    // The palette gives gold three numbers only, and the missing alpha becomes 1.
    EXPECT_EQ(title.text->color, (Color{1, 0.8f, 0.1f, 1}));
    EXPECT_EQ(title.text->align, UiText::Align::left);
    EXPECT_FALSE(title.portrait);

    const UiElement& next = l.elements[2];
    EXPECT_FALSE(next.active);
    // Here the anchor is a list and not a name, and the pivot is written out beside it.
    EXPECT_EQ(next.place.pivot, (Vec2{0.5f, 0}));
    ASSERT_TRUE(next.text && next.image && next.button);
    // This text sets its own size and uses no font entry, so bold keeps its default.
    EXPECT_FALSE(next.text->bold);
    EXPECT_FALSE(next.button->interactable);
    ASSERT_EQ(next.button->on_click.size(), 1u);
    EXPECT_EQ(next.button->on_click[0].object, "Canvas handler");
    EXPECT_EQ(next.button->on_click[0].operation, "next_level");
}

// The smallest file: an empty layout builds a bare canvas.
TEST(UiLayoutFile, AnEmptyFileIsABareCanvas) {
    UiLayoutLoad r = UiLayoutFile::parse("", "empty.toml");
    ASSERT_TRUE(r.ok()) << r.error;
    // The default canvas name is taken even when the file does not mention it, which is why an
    // element called 'Canvas' is refused in the table below.
    EXPECT_EQ(r.layout->canvas_name, "Canvas");
    EXPECT_TRUE(r.layout->elements.empty());
}

// The message is searched for anywhere in the error, so a case may leave out the file and line and
// give only the field and the expectation. The label tells the cases apart when one fails.
struct Bad {
    const char* what;
    std::string text;
    std::string message;
};

std::string el(const std::string& body) {
    return "[[element]]\nname = \"a\"\n" + body + "\n";
}

TEST(UiLayoutFile, BadFilesAreRefusedWithLineFieldAndWhatWasExpected) {
    const std::string palette = "[palette]\npanel = [0, 0, 0]\n";
    const Bad cases[] = {
        {"syntax", "[canvas\n", "f.toml:1: syntax error"},
        {"unknown top key", "colours = 1\n",
         "f.toml:1: field 'colours': unknown key; expected one of canvas, palette, fonts, element"},
        {"unknown element key", el("colour = \"red\""),
         "f.toml:3: field 'a.colour': unknown key; expected one of name, parent"},
        {"unknown image key", el("image = { tint = \"red\" }"),
         "f.toml:3: field 'a.image.tint': unknown key"},
        {"missing name", "[[element]]\nsize = [1, 2]\n",
         "f.toml:1: field 'element[0].name': missing; every element is named"},
        {"name with a slash", "[[element]]\nname = \"a/b\"\n",
         "f.toml:2: field 'element[0].name': expected a name without /"},
        {"duplicate name", el("") + el(""),
         "f.toml:5: field 'element[1].name': expected a name not used before ('a' is on line 1)"},
        {"canvas name reused", "[[element]]\nname = \"Canvas\"\n",
         "field 'element[0].name': expected a name not used before ('Canvas' is the canvas)"},
        {"unknown parent", el("parent = \"b\""),
         "f.toml:3: field 'a.parent': expected the name of an element defined above"},
        {"parent defined later", "[[element]]\nname = \"b\"\nparent = \"a\"\n" + el(""),
         "f.toml:3: field 'b.parent'"},
        {"wrong type", el("active = 1"), "f.toml:3: field 'a.active': expected true or false"},
        {"size out of range", el("size = [20000, 10]"),
         "f.toml:3: field 'a.size': expected a list of 2 numbers from 0 to 10000"},
        {"negative size of a point anchor", el("size = [-5, 10]"),
         "field 'a.size': expected a list of 2 numbers from 0 to 10000"},
        {"anchor out of range", el("anchor = [0.5, 2]"),
         "f.toml:3: field 'a.anchor': expected a list of 2 numbers from 0 to 1"},
        {"unknown anchor name", el("anchor = \"middle\""),
         "field 'a.anchor': expected one of top_left, top, top_right"},
        {"anchor and anchor_min", el("anchor = \"top\"\nanchor_min = [0, 0]\nanchor_max = [1, 1]"),
         "field 'a.anchor': expected either anchor or anchor_min and anchor_max, not both"},
        {"anchor_min alone", el("anchor_min = [0, 0]"),
         "field 'a.anchor_max': missing; anchor_min and anchor_max come together"},
        {"anchors crossed", el("anchor_min = [1, 1]\nanchor_max = [0, 0]"),
         "f.toml:4: field 'a.anchor_max': expected a corner above and right of anchor_min"},
        {"unknown palette colour", palette + el("image = { color = \"gold\" }"),
         "f.toml:5: field 'a.image.color': expected a colour of the palette (panel)"},
        {"bad hex colour", el("image = { color = \"#12345\" }"),
         "field 'a.image.color': expected a colour of the palette (none defined), \"#rrggbb\""},
        {"colour channel out of range", el("text = { color = [1, 2, 0] }"),
         "field 'a.text.color': expected a colour"},
        {"bad palette entry", "[palette]\ngold = \"yellow\"\n",
         "f.toml:2: field 'palette.gold': expected \"#rrggbb\", \"#rrggbbaa\" or a list"},
        {"unknown font", el("text = { font = \"huge\" }"),
         "field 'a.text.font': expected a font of the [fonts] table (none defined)"},
        {"font without size", "[fonts]\ntitle = { bold = true }\n",
         "f.toml:2: field 'fonts.title.size': missing; expected a number from 1 to 400"},
        {"font size out of range", el("text = { size = 0 }"),
         "field 'a.text.size': expected a number from 1 to 400"},
        {"unknown alignment", el("text = { align = \"middle\" }"),
         "field 'a.text.align': expected one of left, center, right"},
        {"control character in a text", el("text = { string = \"a\\u0007b\" }"),
         "field 'a.text.string': expected a text of 0 to 2000 characters, without control"},
        {"unknown sprite", el("image = { sprite = \"star\" }"),
         "field 'a.image.sprite': expected the name of a sprite (round, ring)"},
        {"unknown fill", el("image = { fill = \"circle\" }"),
         "field 'a.image.fill': expected one of none, horizontal, vertical, radial"},
        {"fill amount out of range", el("image = { fill_amount = 1.5 }"),
         "field 'a.image.fill_amount': expected a number from 0 to 1"},
        {"image not a table", el("image = \"panel\""),
         "field 'a.image': expected a table such as { color = \"panel\" }"},
        {"target without operation", el("button = { on_click = [{ object = \"x\" }] }"),
         "field 'a.button.on_click[0].operation': missing; a target names an object and an "
         "operation"},
        {"operation not a name",
         el("button = { on_click = [{ object = \"x\", operation = \"a b\" }] }"),
         "field 'a.button.on_click[0].operation': expected an operation name"},
        {"on_click not a list", el("button = { on_click = \"pause\" }"),
         "field 'a.button.on_click': expected a list of targets"},
        {"canvas reference", "[canvas]\nreference = [0, 720]\n",
         "f.toml:2: field 'canvas.reference': expected a list of 2 numbers from 1 to 10000"},
        {"canvas match", "[canvas]\nmatch = 2\n",
         "field 'canvas.match': expected a number from 0 to 1"},
        {"canvas not a table", "canvas = 1\n",
         "f.toml:1: field 'canvas': expected a table ([canvas])"},
        {"portrait key", el("portrait = { colour = 1 }"), "field 'a.portrait.colour': unknown key"},
        {"element not a list of tables", "element = 3\n",
         "f.toml:1: field 'element': expected a list of [[element]] tables"},
    };
    for (const Bad& c : cases) {
        UiLayoutLoad r = UiLayoutFile::parse(c.text, "f.toml");
        EXPECT_FALSE(r.ok()) << c.what;
        // A case with a line number also pins the place, because the file name and line come
        // directly before the field in the error.
        EXPECT_NE(r.error.find(c.message), std::string::npos)
            << c.what << "\n  got:      " << r.error << "\n  expected: " << c.message;
    }
}

TEST(UiLayoutFile, TreesDeeperThanAScreenNeedsAreRefused) {
    std::string deep = "[[element]]\nname = \"e0\"\n";
    // Each element is the child of the one before. With e0 as the first level, e24 is the 25th,
    // one more than the limit of 24, so it is the first to be refused.
    for (int i = 1; i <= UiLayoutFile::kMaxDepth; ++i)
        deep += "[[element]]\nname = \"e" + std::to_string(i) + "\"\nparent = \"e" +
                std::to_string(i - 1) + "\"\n";
    UiLayoutLoad r = UiLayoutFile::parse(deep, "deep.toml");
    EXPECT_FALSE(r.ok());
    // The number is spelled out in this text, so a change to kMaxDepth needs a change here too.
    EXPECT_NE(r.error.find("field 'e24.parent': expected at most 24 levels"), std::string::npos)
        << r.error;
}

// Nesting that would exhaust the TOML parser's stack is refused before it is parsed.
TEST(UiLayoutFile, DeeplyNestedDocumentsAreRefusedBeforeParsing) {
    // Three ways to nest: lists within lists, a dotted key, and below a dotted table header. Each
    // goes thousands of levels past the limit of 12.
    const std::string arrays = "x = " + std::string(50000, '[') + std::string(50000, ']') + "\n";
    std::string dotted = "[palette]\na";
    for (int i = 0; i < 20000; ++i) dotted += ".a";
    dotted += " = 1\n";
    // The first line holds a key that is unknown at the top level, yet the nesting is what must be
    // reported, so that check has to come before the keys are looked at.
    std::string header = "name = 1\n[a";
    for (int i = 0; i < 20000; ++i) header += ".b";
    header += "]\n";
    for (const std::string& text : {arrays, dotted, header}) {
        UiLayoutLoad r = UiLayoutFile::parse(text, "n.toml");
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find("expected keys, tables and lists nested at most 12 deep"),
                  std::string::npos)
            << r.error.substr(0, 200);
    }
    // Numbers, strings and comments with dots and brackets are no nesting.
    UiLayoutLoad ok = UiLayoutFile::parse(
        "# a.b.c.d.e.f.g.h.i.j.k [[[[[[[[[[[[[[\n[palette]\na = [0.1, 0.2, 0.3, 0.4]\n"
        "[[element]]\nname = \"x\"\ntext = { string = \"a.b.c.d.e.f.g.h.i.j.k [[[[[[[[[[[[[[[\" "
        "}\n",
        "ok.toml");
    EXPECT_TRUE(ok.ok()) << ok.error;
}

// Damaged copies of a good file are refused or read, never a crash or a throw.
TEST(UiLayoutFile, DamagedFilesNeverCrashTheReader) {
    // A fixed seed, so that a failing copy can be made again.
    Random rng(7);
    const std::string good = kGood;
    for (int i = 0; i < 1500; ++i) {
        std::string t = good;
        int edits = rng.range_int(1, 4);
        for (int k = 0; k < edits; ++k) {
            // Edits overwrite bytes and never remove them, so the text keeps its length and the
            // range is never empty.
            size_t at = size_t(rng.range_int(0, int(t.size()) - 1));
            // Mostly TOML punctuation, to break the structure and not just the values. '0-9az' is
            // five separate characters here, not a range, and \xff is never valid in UTF-8.
            static const char kBytes[] = "[]{}\"'=.,#\n0-9az\\ \x01\xff";
            // sizeof counts the terminating null, so the last real byte is at sizeof - 2 and the
            // null is never picked.
            t[at] = kBytes[rng.range_int(0, int(sizeof kBytes) - 2)];
        }
        UiLayoutLoad r = UiLayoutFile::parse(t, "fuzz.toml");
        // Exactly one of the two must hold: a layout with no error, or a refusal with a message.
        // How many copies are still readable does not matter.
        EXPECT_NE(r.ok(), !r.error.empty());
    }
}

}  // namespace
}  // namespace skv
