// The immediate-mode GUI on a running engine: taps reach only the topmost button, every pointer
// counts on its own, disabled buttons take none, each component's pass starts from the default
// skin, the trace shows the GUI only when it changes, and texts are drawn as given.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

#include "platform/gui/gui.hpp"
#include "platform/gui/gui_free_place.hpp"
#include "platform/gui/gui_taps.hpp"
#include "platform/render/gl/gui_pass.hpp"
#include "platform/scene/scene.hpp"
#include "test_support.hpp"

namespace st::test {
namespace {

/// Draws its buttons in order and counts each one's taps.
class ButtonPanel final : public Component {
    ST_COMPONENT(ButtonPanel)
public:
    struct Entry {
        // Also the key that entry() looks up, so a panel's texts should differ: with duplicates
        // the first one is found.
        std::string text;
        GuiRect rect;
        // Read again on each pass, so a change made between frames shows in the next one.
        bool enabled = true;
        TextureRef image;
        int taps = 0;
    };
    // The order is the drawing order, so where rectangles overlap a later entry lies on top of an
    // earlier one.
    std::vector<Entry> buttons;

    void onGUI() override {
        Gui& gui = *scene().services().gui;
        // By reference, so that the tap is counted in the stored entry and not in a copy.
        for (Entry& b : buttons) {
            // Set before each button because the state lasts for the rest of the pass: one
            // disabled entry would otherwise disable those after it.
            gui.set_enabled(b.enabled);
            if (gui.button(b.rect, {b.text, b.image})) ++b.taps;
        }
    }
    // Hands out the stored entry itself, so tests can change its text or state and reset its
    // count. Replacing or growing the vector makes the reference invalid.
    Entry& entry(const std::string& text) {
        for (Entry& b : buttons)
            if (b.text == text) return b;
        // A mistyped name ends the test with an error instead of letting a check pass on nothing.
        throw std::runtime_error("no button " + text);
    }
};

/// Draws a label, then restyles the GUI and draws another one.
class Restyler final : public Component {
    ST_COMPONENT(Restyler)
public:
    void onGUI() override {
        Gui& gui = *scene().services().gui;
        gui.label({0, 0, 100, 20}, {"before"});
        // None of these changes is undone at the end of the pass. The test relies on that leftover
        // state to show that neither the next component nor this one's next frame inherits it.
        gui.skin().font_size = 25;
        gui.skin().align = GuiAlign::UpperLeft;
        gui.set_content_color({1, 0, 0, 1});
        gui.set_enabled(false);
        gui.label({0, 20, 100, 20}, {"after"});
    }
};

/// Draws labels with whatever skin its pass starts from.
class LabelPanel final : public Component {
    ST_COMPONENT(LabelPanel)
public:
    std::vector<std::string> texts = {"plain"};
    void onGUI() override {
        Gui& gui = *scene().services().gui;
        float y = 100;
        for (const std::string& t : texts) {
            gui.label({0, y, 300, 40}, {t});
            y += 40;
        }
    }
};

/// Draws a label, a button and a box with every part of the look set.
class Styled final : public Component {
    ST_COMPONENT(Styled)
public:
    void onGUI() override {
        Gui& gui = *scene().services().gui;
        // One look is set for all three controls, so the test can tell which settings apply to
        // every kind and which to labels or buttons alone.
        gui.skin().corner_radius = 9;
        gui.skin().button_depth = 6;
        gui.skin().label_plate = {0, 0, 0, 0.5f};
        gui.skin().text_shadow = {0, 0, 0, 0.7f};
        gui.skin().clip_text = false;
        gui.label({0, 0, 100, 40}, {"label"});
        gui.button({0, 50, 100, 40}, {"button"});
        gui.box({0, 100, 100, 40}, {"box"});
    }
};

/// A button with a label drawn over it.
class Covered final : public Component {
    ST_COMPONENT(Covered)
public:
    int taps = 0;
    void onGUI() override {
        Gui& gui = *scene().services().gui;
        if (gui.button({100, 100, 200, 100}, {"under"})) ++taps;
        // Drawn after the button and across its middle: y 120 to 160 within the button's 100 to
        // 200, and wider than it on both sides.
        gui.label({50, 120, 300, 40}, {"a caption over it"});
    }
};

/// Counts what the frame drew before its own pass.
class Counter final : public Component {
    ST_COMPONENT(Counter)
public:
    std::vector<size_t> seen;
    // One entry per pass, so the vector's length also tells how many frames called it.
    void onGUI() override { seen.push_back(scene().services().gui->drawn_this_frame().size()); }
};

PointerEvent down(int pointer, float x, float y) { return {PointerEvent::Type::Down, pointer, x, y}; }
PointerEvent move(int pointer, float x, float y) { return {PointerEvent::Type::Move, pointer, x, y}; }
PointerEvent up(int pointer, float x, float y) { return {PointerEvent::Type::Up, pointer, x, y}; }

/// The engine's GUI with pointer events fed at the start of chosen frames.
class GuiFixture : public EngineFixture {
protected:
    GuiFixture() {
        // The engine calls this while a frame runs, so tests only fill the two pending lists and
        // then run a frame. The hook captures the fixture, whose lists it reads each time.
        engine->on_input = [this] {
            for (const PointerEvent& e : pending_events_) engine->input().push_pointer(e);
            // Emptied once pushed, or the frames run afterwards would deliver the same events
            // again.
            pending_events_.clear();
            for (auto [fx, fy] : pending_taps_) push_tap(engine->input(), engine->services().screen, fx, fy);
            pending_taps_.clear();
        };
    }
    /// One frame whose input holds `events`, in this order.
    void frame_with(std::vector<PointerEvent> pointer_events) {
        // Replaces whatever was still pending, so the frame gets exactly the events given here.
        pending_events_ = std::move(pointer_events);
        engine->frame();
    }
    // Each call makes a new object with its own component. Two calls therefore give two separate
    // GUI passes, the later panel drawn over the earlier one.
    ButtonPanel& panel(std::vector<ButtonPanel::Entry> buttons) {
        auto* p = scene().create("Panel").add<ButtonPanel>();
        p->buttons = std::move(buttons);
        return *p;
    }
    const std::vector<GuiItem>& items() const { return engine->gui().draw_list().items; }
    // Searches the latest drawing and returns the first match. Tests that run more frames call it
    // again after each one, so they see the new state.
    const GuiItem& item(const std::string& text) const {
        for (const GuiItem& i : items())
            if (i.text == text) return i;
        throw std::runtime_error("nothing drawn with text " + text);
    }

    std::vector<PointerEvent> pending_events_;
    std::vector<std::pair<float, float>> pending_taps_;
};

// Two buttons overlapping around (200, 150).
const GuiRect rect_a{100, 100, 200, 100};
// It shares x 150 to 300 and y 120 to 200 with rect_a, so the tap point (200, 150) is well inside
// both.
const GuiRect rect_b{150, 120, 200, 100};
constexpr float overlap_x = 200, overlap_y = 150;

struct OverlapCase {
    // Becomes part of the generated test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    std::vector<std::vector<std::string>> panels;  // buttons per component, in drawing order
    // The last name in the last panel, and the one button that may count the tap.
    const char* topmost;
    bool across_frames;  // press in one frame, release in a later one
    // Varied between the cases, so that nothing depends on the pointer being number 0.
    int pointer;
};

class GuiOverlapTest : public GuiFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(GuiOverlapTest, ATapReachesOnlyTheButtonDrawnLast) {
    const OverlapCase& c = GetParam();
    std::vector<ButtonPanel*> panels;
    for (const auto& names : c.panels) {
        std::vector<ButtonPanel::Entry> entries;
        // Any name but "A" gets rect_b, so a third name would lie exactly over "B".
        for (const std::string& n : names) entries.push_back({n, n == "A" ? rect_a : rect_b});
        panels.push_back(&panel(entries));
    }
    run_frames(2);
    if (c.across_frames) {
        frame_with({down(c.pointer, overlap_x, overlap_y)});
        // The press is held over two frames without events, so it has to be remembered from one
        // pass to the next.
        run_frames(2);
        frame_with({up(c.pointer, overlap_x, overlap_y)});
    } else {
        frame_with({down(c.pointer, overlap_x, overlap_y), up(c.pointer, overlap_x, overlap_y)});
    }
    // Two more frames would show a tap that is counted late or counted again.
    run_frames(2);
    // Every button is checked, not just the winner: the covered one must stay at 0.
    for (ButtonPanel* p : panels)
        for (const ButtonPanel::Entry& b : p->buttons)
            EXPECT_EQ(b.taps, b.text == c.topmost ? 1 : 0) << "button " << b.text;
}

// The same tap is repeated with the drawing order swapped and the winner swaps with it, so the
// order decides and not the rectangle. Splitting the buttons over two components must not change
// that.
INSTANTIATE_TEST_SUITE_P(
    DrawOrdersAndTimings, GuiOverlapTest,
    ::testing::Values(OverlapCase{"OnePanelBLast", {{"A", "B"}}, "B", false, 0},
                      OverlapCase{"OnePanelALast", {{"B", "A"}}, "A", false, 0},
                      OverlapCase{"TwoPanelsBLast", {{"A"}, {"B"}}, "B", false, 1},
                      OverlapCase{"TwoPanelsALast", {{"B"}, {"A"}}, "A", false, 1},
                      OverlapCase{"OnePanelBLastHeld", {{"A", "B"}}, "B", true, 0},
                      OverlapCase{"OnePanelALastHeld", {{"B", "A"}}, "A", true, 3},
                      OverlapCase{"TwoPanelsALastHeld", {{"B"}, {"A"}}, "A", true, 0}),
    [](const ::testing::TestParamInfo<OverlapCase>& param_info) { return std::string(param_info.param.name); });

class GuiTapTest : public GuiFixture {};

TEST_F(GuiTapTest, OnlyAPressAndReleaseInsideTheSameButtonIsATap) {
    // A and B side by side; each case's events come one frame apart.
    struct Case {
        const char* name;
        std::vector<PointerEvent> events;
        // Taps gained in this case alone, not running totals.
        int taps_a, taps_b;
    };
    // A spans x 100 to 300 and B x 400 to 500, both y 100 to 200. So (350, 300) and (50, 50) are
    // outside both, and (450, 150) is inside B. Each case ends with a release, which keeps a press
    // from leaking into the next case.
    const std::vector<Case> cases = {
        {"inside", {down(1, 150, 150), up(1, 160, 150)}, 1, 0},
        {"moved out, released outside", {down(1, 150, 150), move(1, 350, 300), up(1, 350, 300)}, 0, 0},
        {"moved out and back", {down(1, 150, 150), move(1, 350, 300), move(1, 150, 160), up(1, 150, 160)}, 1, 0},
        {"pressed outside, released inside", {down(1, 50, 50), move(1, 150, 150), up(1, 150, 150)}, 0, 0},
        {"pressed on A, released on B", {down(1, 150, 150), move(1, 450, 150), up(1, 450, 150)}, 0, 0},
        {"a release with no press", {up(1, 150, 150)}, 0, 0},
    };
    ButtonPanel& p = panel({{"A", {100, 100, 200, 100}}, {"B", {400, 100, 100, 100}}});
    run_frames(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One panel serves all the cases, so the counts start again from zero for each.
        p.entry("A").taps = p.entry("B").taps = 0;
        for (const PointerEvent& e : c.events) frame_with({e});
        run_frames(1);
        EXPECT_EQ(p.entry("A").taps, c.taps_a);
        EXPECT_EQ(p.entry("B").taps, c.taps_b);
    }
}

TEST_F(GuiTapTest, TwoFingersTapTwoButtonsInOneFrame) {
    ButtonPanel& p = panel({{"A", {100, 100, 100, 100}}, {"B", {300, 100, 100, 100}}});
    run_frames(2);
    // Both presses come before either release, so a GUI that remembered a single press would lose
    // one of the taps. The counts are read right after this frame, in which the taps must already
    // be in.
    frame_with({down(1, 150, 150), down(2, 350, 150), up(1, 150, 150), up(2, 350, 150)});
    EXPECT_EQ(p.entry("A").taps, 1);
    EXPECT_EQ(p.entry("B").taps, 1);
}

TEST_F(GuiTapTest, AButtonHeldDownIsPressedWhileAnotherPointerTapsElsewhere) {
    ButtonPanel& p = panel({{"A", {100, 100, 100, 100}}, {"B", {300, 100, 100, 100}}});
    run_frames(2);
    frame_with({down(0, 150, 150)});
    EXPECT_TRUE(item("A").pressed);

    frame_with({down(1, 350, 150), up(1, 350, 150)});
    EXPECT_TRUE(item("A").pressed);
    // Pointer 1 went down and up within the frame, so B counts a tap without being drawn as
    // pressed.
    EXPECT_FALSE(item("B").pressed);
    EXPECT_EQ(p.entry("B").taps, 1);
    EXPECT_EQ(p.entry("A").taps, 0);

    frame_with({move(0, 50, 50)});
    EXPECT_FALSE(item("A").pressed) << "the pointer left the button";
    // No new press is sent: the button keeps its hold while the pointer is away, and coming back
    // is enough to show it pressed and to let the release count.
    frame_with({move(0, 150, 150)});
    EXPECT_TRUE(item("A").pressed);
    frame_with({up(0, 150, 150)});
    EXPECT_FALSE(item("A").pressed);
    EXPECT_EQ(p.entry("A").taps, 1);
}

TEST_F(GuiTapTest, ADisabledButtonTakesNoTapAndIsDrawnDisabled) {
    ButtonPanel& p = panel({{"off", {100, 100, 100, 100}, false}, {"on", {300, 100, 100, 100}}});
    run_frames(2);
    frame_with({down(0, 150, 150)});
    EXPECT_FALSE(item("off").enabled);
    EXPECT_FALSE(item("off").pressed);
    EXPECT_TRUE(item("on").enabled);
    frame_with({up(0, 150, 150)});
    // The same tap again within a single frame, after one spread over two, so that both timings
    // are covered.
    frame_with({down(1, 150, 150), up(1, 150, 150)});
    EXPECT_EQ(p.entry("off").taps, 0);

    // Enabled again, it takes taps.
    p.entry("off").enabled = true;
    run_frames(1);
    frame_with({down(1, 150, 150), up(1, 150, 150)});
    EXPECT_EQ(p.entry("off").taps, 1);

    // Disabled while held, it takes no tap from the release.
    frame_with({down(1, 150, 150)});
    // Changed between the press and the release, so the pass that sees the release already draws
    // the button disabled. The count stays at the 1 from before.
    p.entry("off").enabled = false;
    frame_with({up(1, 150, 150)});
    EXPECT_EQ(p.entry("off").taps, 1);
}

TEST_F(GuiTapTest, ADisabledButtonOnTopStillCoversTheOneUnderIt) {
    ButtonPanel& p = panel({{"A", rect_a}, {"B", rect_b, false}});
    run_frames(2);
    frame_with({down(1, overlap_x, overlap_y), up(1, overlap_x, overlap_y)});
    // A is enabled and contains the point, yet gets nothing: being disabled stops a button from
    // counting taps, not from covering what lies under it.
    EXPECT_EQ(p.entry("A").taps, 0);
    EXPECT_EQ(p.entry("B").taps, 0);
}

TEST_F(GuiTapTest, AScriptedTapAtScreenFractionsCountsInItsFrame) {
    // 0.03 x 0.2 of 1280 x 720 is (38.4, 144).
    ButtonPanel& p = panel({{"corner", GuiRect::from_corners(20, 120, 60, 170)}, {"centre", {600, 300, 80, 80}}});
    run_frames(2);
    // The corners are left, top, right and bottom: 60 - 20 = 40 wide and 170 - 120 = 50 high.
    EXPECT_EQ(item("corner").w, 40);
    EXPECT_EQ(item("corner").h, 50);
    pending_taps_ = {{0.03f, 0.2f}};
    engine->frame();
    EXPECT_EQ(p.entry("corner").taps, 1);
    EXPECT_EQ(p.entry("centre").taps, 0);
    // This is (640, 648): within the x range of "centre", 600 to 680, but far below its lower edge
    // at 380, so neither count moves.
    pending_taps_ = {{0.5f, 0.9f}};
    engine->frame();
    EXPECT_EQ(p.entry("corner").taps, 1);
    EXPECT_EQ(p.entry("centre").taps, 0);
}

class GuiSkinTest : public GuiFixture {};

TEST_F(GuiSkinTest, EachComponentsPassStartsFromTheDefaultSkin) {
    // Created before the plain panel so that its pass runs first and has changes to leak.
    scene().create("Styled").add<Restyler>();
    scene().create("Plain").add<LabelPanel>();
    run_frames(3);  // the restyler's changes of one frame do not reach its own next pass either
    const GuiItem& before = item("before");
    const GuiItem& after = item("after");
    const GuiItem& plain = item("plain");
    // "before" would show changes left from the restyler's previous frame, "plain" those left by
    // the component ahead of it.
    for (const GuiItem* i : {&before, &plain}) {
        SCOPED_TRACE(i->text);
        EXPECT_EQ(i->font_size, GuiSkin{}.font_size);
        EXPECT_EQ(i->align, GuiAlign::MiddleCenter);
        EXPECT_EQ(i->color, glm::vec4(1.0f));
        EXPECT_TRUE(i->enabled);
    }
    // Within its own pass the changes last.
    EXPECT_EQ(after.font_size, 25);
    EXPECT_EQ(after.align, GuiAlign::UpperLeft);
    EXPECT_EQ(after.color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(after.enabled);
}

TEST_F(GuiSkinTest, LabelsKeepLineBreaksAndHebrewAsGiven) {
    const std::string hebrew = "שלום\nעולם";
    const std::string long_line = "a long line that is wider than its rectangle and is never wrapped";
    scene().create("Labels").add<LabelPanel>()->texts = {hebrew, long_line, "one\ntwo\n"};
    run_frames(1);
    ASSERT_EQ(items().size(), 3u);
    EXPECT_EQ(items()[0].text, hebrew);
    // Far wider than the label's 300 pixels, yet still one item with its text unchanged.
    EXPECT_EQ(items()[1].text, long_line);
    EXPECT_EQ(items()[2].text, "one\ntwo\n");
    const auto traced = events_of("gui");
    ASSERT_EQ(traced.size(), 1u);
    // The trace must carry the Hebrew and the line break unchanged too, not just the draw list.
    EXPECT_EQ(traced[0]["items"][0]["text"], hebrew);
}

TEST_F(GuiSkinTest, TheSkinsLookReachesWhatIsDrawnWithIt) {
    scene().create("Styled").add<Styled>();
    scene().create("Plain").add<LabelPanel>();
    run_frames(1);
    const GuiItem& label = item("label");
    const GuiItem& button = item("button");
    const GuiItem& box = item("box");
    EXPECT_EQ(label.plate, glm::vec4(0, 0, 0, 0.5f)) << "labels stand on the plate";
    EXPECT_EQ(button.plate, glm::vec4(0.0f));
    EXPECT_EQ(box.plate, glm::vec4(0.0f));
    EXPECT_EQ(button.depth, 6) << "only buttons are raised";
    EXPECT_EQ(label.depth, 0);
    EXPECT_EQ(box.depth, 0);
    for (const GuiItem* i : {&label, &button, &box}) {
        SCOPED_TRACE(i->text);
        EXPECT_EQ(i->corner_radius, 9);
        EXPECT_EQ(i->text_shadow, glm::vec4(0, 0, 0, 0.7f));
        EXPECT_FALSE(i->clip_text);
    }
    const GuiItem& plain = item("plain");
    EXPECT_EQ(plain.plate, glm::vec4(0.0f)) << "the next component starts from the default skin";
    // A negative radius asks for the automatic corner, which the button look test below works out
    // for a sample button.
    EXPECT_LT(plain.corner_radius, 0);
    EXPECT_TRUE(plain.clip_text);
}

TEST(GuiLook, ARaisedButtonSinksOntoItsEdgeWhilePressed) {
    GuiItem button;
    button.kind = GuiItem::Kind::Button;
    button.y = 100;
    button.h = 60;
    button.depth = 6;
    gl::GuiButtonFace up = gl::raised_button_face(button);
    EXPECT_EQ(up.face_y, 100);
    // The face gives up the depth, 60 - 6 = 54, which leaves room for the edge within the item's
    // own height.
    EXPECT_EQ(up.face_h, 54);
    EXPECT_TRUE(up.edge_shown);
    // One depth below the face's top, 100 + 6, which is also where the face lands when pressed.
    EXPECT_EQ(up.edge_y, 106) << "the edge shows below the face";
    button.pressed = true;
    const gl::GuiButtonFace down = gl::raised_button_face(button);
    EXPECT_EQ(down.face_y, 106) << "pressed, the face sinks by the depth";
    EXPECT_EQ(down.face_h, 54);
    EXPECT_FALSE(down.edge_shown);
    // The button is still marked pressed here, so this also shows that without depth there is
    // nothing to sink: the face keeps y 100 and the full height of 60.
    button.depth = 0;
    const gl::GuiButtonFace flat = gl::raised_button_face(button);
    EXPECT_EQ(flat.face_y, 100);
    EXPECT_EQ(flat.face_h, 60);
    EXPECT_FALSE(flat.edge_shown);
    // Corners: the item's own rounding up to half its shorter side, else the automatic one.
    button.w = 200;
    // With a width of 200 the shorter side is the height of 60, so radii up to 30 are kept: 20
    // stays and 500 is cut to 30.
    button.corner_radius = 20;
    EXPECT_EQ(gl::corner_radius_of(button), 20);
    button.corner_radius = 500;
    EXPECT_EQ(gl::corner_radius_of(button), 30);
    button.corner_radius = -1;
    EXPECT_EQ(gl::corner_radius_of(button), 14);
}

TEST_F(GuiTapTest, ALabelDrawnOverAButtonLetsTheTapThrough) {
    auto* covered = scene().create("Covered").add<Covered>();
    run_frames(2);
    // The point is inside both the button and the label. Unlike a button drawn later, the label
    // does not take the tap.
    frame_with({down(0, 200, 140), up(0, 200, 140)});
    EXPECT_EQ(covered->taps, 1);
}

TEST_F(GuiSkinTest, APassSeesWhatThisFrameDrewBeforeIt) {
    scene().create("Labels").add<LabelPanel>()->texts = {"one", "two"};
    // Created after the labels, so its pass runs once they are drawn.
    auto* counter = scene().create("Counter").add<Counter>();
    run_frames(3);
    // Two in each frame and not 2, 4, 6: the list starts over with every frame.
    EXPECT_EQ(counter->seen, (std::vector<size_t>{2, 2, 2}));
}

TEST(GuiFreePlace, TheLowestPlaceAtTheCentreThatCoversNothing) {
    // A 1000 x 600 screen; the place is 200 x 50, centred at x = 500, between y 0 and 590.
    struct Case {
        const char* name;
        std::vector<GuiRect> obstacles;
        std::optional<GuiRect> place;
    };
    // The place spans x 400 to 600, so obstacles beside that do not count. A blocked place moves
    // up to end at the obstacle's top: 500 - 50 = 450. With two, 450 still hits the one starting
    // at 300, so 250 is next. Over the map, 545 - 50 = 495 is inside it, so 60 - 50 = 10 is taken.
    // In the last case 30 - 50 is above the upper limit of 0, so there is no place.
    const std::vector<Case> cases = {
        {"a free screen: at the bottom", {}, GuiRect{400, 540, 200, 50}},
        {"controls in the corners leave the bottom free", {{0, 400, 250, 200}, {750, 400, 250, 200}},
         GuiRect{400, 540, 200, 50}},
        {"a countdown at the bottom centre: just above it", {{450, 500, 100, 100}}, GuiRect{400, 450, 200, 50}},
        {"above the higher of two", {{450, 500, 100, 100}, {560, 300, 100, 300}}, GuiRect{400, 250, 200, 50}},
        {"a map over the middle: above it, at the top", {{0, 60, 1000, 480}, {450, 545, 100, 55}},
         GuiRect{400, 10, 200, 50}},
        {"no room at all", {{0, 30, 1000, 570}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width, height, centre x, then the y limits. With nothing in the way the top is 590 - 50
        // = 540 and the left side 500 - 100 = 400.
        const auto place = lowest_free_place(200, 50, 500, 0, 590, c.obstacles);
        ASSERT_EQ(place.has_value(), c.place.has_value());
        if (place) {
            EXPECT_EQ(*place, *c.place);
        }
    }
    // Obstacles count as larger by the gap.
    const auto spaced = lowest_free_place(200, 50, 500, 0, 590, std::vector<GuiRect>{{450, 500, 100, 100}}, 10);
    ASSERT_TRUE(spaced);
    EXPECT_EQ(*spaced, (GuiRect{400, 440, 200, 50}));
}

class GuiTraceTest : public GuiFixture {};

TEST_F(GuiTraceTest, TheGuiIsTracedOnlyOnFramesWhereTheDrawingChanges) {
    auto icon = TextureRef(std::make_shared<const Texture>(Texture{"icon", ""}));
    ButtonPanel& p = panel({{"Play", {10, 20, 200, 50}}, {"", {300, 20, 64, 64}, false, icon}});
    run_frames(5);
    auto traced = events_of("gui");
    ASSERT_EQ(traced.size(), 1u);
    const TraceEvent expected_items = TraceEvent::parse(R"([
        {"kind":"button","text":"Play","rect":[10,20,200,50],"font":14,"align":"middle-center",
         "color":[1,1,1,1],"enabled":true},
        {"kind":"button","image":"icon","rect":[300,20,64,64],"font":14,"align":"middle-center",
         "color":[1,1,1,1],"enabled":false}])");
    EXPECT_EQ(traced[0]["items"], expected_items);

    p.entry("Play").text = "Again";
    run_frames(3);
    traced = events_of("gui");
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[1]["items"][0]["text"], "Again");
    // The first event belongs to the first of the five frames. If that is frame 0, frames 0 to 4
    // ran before the text changed, and the new text is first drawn in frame 5.
    EXPECT_EQ(traced[1]["f"], traced[0]["f"].get<int64_t>() + 5);

    // One pixel is enough to count as a change, even with the same texts and states.
    p.buttons[1].rect.x = 301;
    run_frames(2);
    EXPECT_EQ(events_of("gui").size(), 3u);

    p.set_enabled(false);  // nothing drawn: the empty GUI is a change too
    // Three frames without any drawing still give one event, for the frame in which the buttons
    // went away.
    run_frames(3);
    traced = events_of("gui");
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_TRUE(traced[3]["items"].empty());
}

}  // namespace
}  // namespace st::test
