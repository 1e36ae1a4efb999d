// The interstitial-ad stand-in: repeated calls are harmless, listeners hear back a frame later,
// a destroyed listener is never called, and nothing reaches a network.
#include "platform/ads/ad_service.hpp"
#include "platform/ads/ad_video.hpp"
#include "platform/gui/gui.hpp"
#include "platform/scene/scene.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace st::test {
namespace {

// It takes both listener interfaces, so one pointer can be handed to load() and to show(). Each
// callback becomes one line in arrival order, which lets a test compare the whole history and so
// catch an extra call as well as a missing one.
class Listener final : public Component, public AdLoadListener, public AdShowListener {
    ST_COMPONENT(Listener)
public:
    std::vector<std::string> heard;
    std::vector<std::string>* log = nullptr;  // "<object>: <call>", kept by the test: it outlives the listener
    void OnAdLoaded(const std::string& p) override { hear("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, int, const std::string&) override { hear("failed " + p); }
    void OnShowFailure(const std::string& p, int, const std::string&) override { hear("show failed " + p); }
    void OnShowStart(const std::string& p) override { hear("start " + p); }
    void OnShowClick(const std::string& p) override { hear("click " + p); }
    void OnShowComplete(const std::string& p, AdShowCompletion) override { hear("complete " + p); }

private:
    // heard goes with the component, so a test that destroys its listener reads log instead. The
    // object's name in front tells apart several listeners writing to the same log.
    void hear(const std::string& what) {
        heard.push_back(what);
        if (log) log->push_back(object().name() + ": " + what);
    }
};

class AdServiceTest : public EngineFixture {};

TEST_F(AdServiceTest, RepeatedCallsAreHarmlessAndListenersHearBackAFrameLater) {
    AdService& ads = engine->ads();
    SceneObject& o = scene().create("Player");
    auto* listener = o.add<Listener>();
    // The first load comes before any initialize, and must still be answered.
    for (int pass = 0; pass < 3; ++pass) {  // as every GUI pass does
        ads.load("Android_Interstitial", listener, SceneRef(&o));
        ads.initialize("game-id", false);
    }
    EXPECT_TRUE(listener->heard.empty()) << "callbacks come later, never inside the call";
    run_frames(1);
    // Three loads were asked for with the same listener, yet exactly one answer is expected.
    EXPECT_EQ(listener->heard, std::vector<std::string>{"loaded Android_Interstitial"});
    EXPECT_TRUE(ads.loaded("Android_Interstitial"));
    ads.load("Android_Interstitial", listener, SceneRef(&o));  // loaded already: nothing
    // This test registers no clip for the placement, so start and complete arrive within the same
    // frame. AdVideoTest adds a clip, and there the show lasts.
    ads.show("Android_Interstitial", listener, SceneRef(&o));
    run_frames(1);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"loaded Android_Interstitial", "start Android_Interstitial",
                                                         "complete Android_Interstitial"}));
    EXPECT_EQ(ads.shows(), 1);
    // One initialise and one load in the trace, however often they were called; every show.
    int initialise = 0, load = 0, show = 0;
    // A comparison adds 0 or 1, so each sum is the number of events with that call.
    for (const auto& e : events_of("ad")) {
        initialise += e["call"] == "initialize";
        load += e["call"] == "load";
        show += e["call"] == "show";
    }
    EXPECT_EQ(initialise, 1);
    EXPECT_EQ(load, 1);
    EXPECT_EQ(show, 1);
}

TEST_F(AdServiceTest, ADestroyedListenerIsNeverCalledBack) {
    AdService& ads = engine->ads();
    std::vector<std::string> log;
    SceneObject& o = scene().create("Player");
    auto* listener = o.add<Listener>();
    listener->log = &log;
    // This one is the control: its callbacks prove that the shows were really delivered, so
    // silence from the other listener means something.
    SceneObject& menu = scene().create("Menu");  // asks in the same frame and stays
    menu.add<Listener>()->log = &log;
    ads.load("Android_Interstitial", listener, SceneRef(&o));
    ads.show("Android_Interstitial", listener, SceneRef(&o));
    ads.show("Android_Interstitial", menu.get<Listener>(), SceneRef(&menu));
    // The requests must be pending before the destroy, and no frame may run in between, or the
    // callbacks would reach a listener that is still alive.
    scene().destroy(o);
    run_frames(2);  // the listener's memory is gone by now: a call would be a use after free
    EXPECT_EQ(log, (std::vector<std::string>{"Menu: start Android_Interstitial", "Menu: complete Android_Interstitial"}));
    // The show whose listener was destroyed counts as well.
    EXPECT_EQ(ads.shows(), 2);
    EXPECT_TRUE(ads.loaded("Android_Interstitial")) << "a load finishes though its listener is gone";
}

/// Hears how a show ended.
class ShowWatcher final : public Component, public AdShowListener {
    ST_COMPONENT(ShowWatcher)
public:
    std::vector<std::string> heard;
    // The error number is kept so that a test can check why a show was refused, not just that it
    // was.
    void OnShowFailure(const std::string&, int error, const std::string&) override {
        heard.push_back("failed " + std::to_string(error));
    }
    void OnShowStart(const std::string&) override { heard.push_back("start"); }
    void OnShowClick(const std::string&) override { heard.push_back("click"); }
    void OnShowComplete(const std::string&, AdShowCompletion how) override {
        heard.push_back(how == AdShowCompletion::Completed ? "completed" : "skipped");
    }
};

/// A button of the game that counts its taps, under wherever the video plays.
class GameButton final : public Component {
    ST_COMPONENT(GameButton)
public:
    int taps = 0;
    void onGUI() override {
        // The button covers the whole 1280 x 720 area, so a tap anywhere on it counts unless
        // something above takes it.
        if (scene().services().gui->button({0, 0, 1280, 720}, {"play"})) ++taps;
    }
};

/// A scene whose placement has an ad: its clip gives the video's length.
class AdVideoTest : public EngineFixture {
protected:
    // The clip is named through video_clip_name() so that the service finds it for this placement.
    // The 8.0 is its length in seconds, and the timings in the tests below depend on it.
    AdVideoTest() {
        scene().assets().add_clip(AudioClip{AdService::video_clip_name("Android_Interstitial"), "", 8.0});
        // Taps wait in taps_ until the engine asks for input. Down and Up go in together, making a
        // complete tap within one frame, and the list is then emptied so that no tap repeats in
        // the next frame.
        engine->on_input = [this] {
            for (auto [x, y] : taps_) {
                engine->input().push_pointer({PointerEvent::Type::Down, 0, x, y});
                engine->input().push_pointer({PointerEvent::Type::Up, 0, x, y});
            }
            taps_.clear();
        };
        watcher = scene().create("Player").add<ShowWatcher>();
        game = scene().create("Game").add<GameButton>();
    }
    void tap(float x, float y) {
        taps_.emplace_back(x, y);
        run_frames(1);
    }
    void show() { engine->ads().show("Android_Interstitial", watcher, SceneRef(&watcher->object())); }
    // Looked up afresh on each call, because the object disappears when the video ends and a kept
    // pointer would dangle.
    AdVideo* video() {
        SceneObject* o = scene().find("AdVideo");
        return o ? o->get<AdVideo>() : nullptr;
    }
    // Reads what the last GUI pass drew, so a frame must have run since the change being checked.
    bool close_button_drawn() {
        for (const GuiItem& item : engine->gui().draw_list().items)
            if (item.kind == GuiItem::Kind::Button && item.text == "X") return true;
        return false;
    }
    ShowWatcher* watcher = nullptr;
    GameButton* game = nullptr;
    std::vector<std::pair<float, float>> taps_;
};

TEST_F(AdVideoTest, TheVideoTakesTheScreenAndOffersItsCloseButtonAfterFiveSeconds) {
    run_frames(2);
    show();
    run_frames(2);
    ASSERT_NE(video(), nullptr);
    EXPECT_TRUE(engine->ads().showing());
    EXPECT_EQ(watcher->heard, std::vector<std::string>{"start"});
    tap(640, 360);
    EXPECT_EQ(game->taps, 0) << "the game's button under the video takes no tap";
    EXPECT_FALSE(close_button_drawn());
    // The rectangle is known before the button is drawn, so the same spot can be tapped both too
    // early and in time.
    const GuiRect close = video()->close_button_rect();
    tap(close.x + close.w / 2, close.y + close.h / 2);
    EXPECT_NE(video(), nullptr) << "no closing before the button is there";
    // Four frames have run since show(), so at 60 frames a second this reaches about 5.07 s: past
    // the five-second wait, but well short of the clip's 8 s end.
    run_seconds(5.0);
    ASSERT_TRUE(close_button_drawn());
    tap(close.x + close.w / 2, close.y + close.h / 2);
    run_frames(2);
    EXPECT_EQ(video(), nullptr);
    EXPECT_FALSE(engine->ads().showing());
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"start", "skipped"}));
    tap(640, 360);
    // The count is cumulative: 1 means that none of the three earlier taps got through to the
    // game.
    EXPECT_EQ(game->taps, 1) << "the game has its screen back";
    std::vector<std::string> video_events;
    for (const auto& e : events_of("ad"))
        if (e.contains("video")) video_events.push_back(e["video"]);
    EXPECT_EQ(video_events, (std::vector<std::string>{"start", "closed"}));
}

TEST_F(AdVideoTest, AVideoLeftAloneEndsByItselfAndAShowDuringItFails) {
    run_frames(2);
    show();
    run_frames(2);
    show();  // a second ad asked for while the first is on the screen
    run_frames(1);
    // The same watcher serves both shows. The refused one reports error 1 and leaves the running
    // video alone.
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"start", "failed 1"}));
    // With the three frames already run this makes about 7.85 s, just under 8. The next 0.3 s
    // carries it to about 8.15 s, just over.
    run_seconds(7.8);
    EXPECT_NE(video(), nullptr);
    run_seconds(0.3);
    EXPECT_EQ(video(), nullptr) << "8 s, the length of the placement's clip";
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"start", "failed 1", "completed"}));
    // A refused show is counted too.
    EXPECT_EQ(engine->ads().shows(), 2);
}

TEST_F(AdVideoTest, TheVideoRunsWhileTheGameIsPaused) {
    run_frames(2);
    show();
    // Time stops before the first frame of the show, so the start, the playback and the end must
    // all happen at time scale 0.
    engine->clock().set_time_scale(0);
    run_seconds(8.5);
    EXPECT_EQ(video(), nullptr);
    EXPECT_EQ(watcher->heard, (std::vector<std::string>{"start", "completed"}));
}

}  // namespace
}  // namespace st::test
