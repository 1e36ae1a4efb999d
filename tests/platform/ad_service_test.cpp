// The interstitial-ad stand-in: repeated calls are harmless, listeners hear back a frame later,
// a destroyed listener is never called, and nothing reaches a network.
#include "platform/ads/ad_service.hpp"

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace st::test {
namespace {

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
    for (int pass = 0; pass < 3; ++pass) {  // as every GUI pass does
        ads.load("Android_Interstitial", listener, SceneRef(&o));
        ads.initialize("game-id", false);
    }
    EXPECT_TRUE(listener->heard.empty()) << "callbacks come later, never inside the call";
    run_frames(1);
    EXPECT_EQ(listener->heard, std::vector<std::string>{"loaded Android_Interstitial"});
    EXPECT_TRUE(ads.loaded("Android_Interstitial"));
    ads.load("Android_Interstitial", listener, SceneRef(&o));  // loaded already: nothing
    ads.show("Android_Interstitial", listener, SceneRef(&o));
    run_frames(1);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"loaded Android_Interstitial", "start Android_Interstitial",
                                                         "complete Android_Interstitial"}));
    EXPECT_EQ(ads.shows(), 1);
    // One initialise and one load in the trace, however often they were called; every show.
    int initialise = 0, load = 0, show = 0;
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
    SceneObject& menu = scene().create("Menu");  // asks in the same frame and stays
    menu.add<Listener>()->log = &log;
    ads.load("Android_Interstitial", listener, SceneRef(&o));
    ads.show("Android_Interstitial", listener, SceneRef(&o));
    ads.show("Android_Interstitial", menu.get<Listener>(), SceneRef(&menu));
    scene().destroy(o);
    run_frames(2);  // the listener's memory is gone by now: a call would be a use after free
    EXPECT_EQ(log, (std::vector<std::string>{"Menu: start Android_Interstitial", "Menu: complete Android_Interstitial"}));
    EXPECT_EQ(ads.shows(), 2);
    EXPECT_TRUE(ads.loaded("Android_Interstitial")) << "a load finishes though its listener is gone";
}

}  // namespace
}  // namespace st::test
