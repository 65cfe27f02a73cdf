/*
 * Runs the games page as a layer that can be laid over a running scene. init() builds the sheet,
 * close button, logo and web view, then loads the address made from the shell's host, or shows a
 * note when the web view has taken none. Each address put to the loading filter is loaded, refused
 * or handed to the system. Closing goes from the button's press effect to hideFromParent(), which
 * picks the node to remove and tells the shell if it is holding that node.
 */
#include "popups/MoreGamesScene.h"

#include "app/AppShell.h"
#include "common/Fonts.h"
#include "common/ParentWords.h"
#include "common/Sounds.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/net/Url.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/web/UrlOpener.h"
#include "engine/web/WebView.h"

namespace {

constexpr const char* kTag = "moregames";
constexpr float kPressEaseRate = 2.0f;

constexpr float kNoteFontSize = 90;
constexpr float kNoteRoom = 0.9f;  // of the sheet's width
constexpr float kWhaleScale = 2.0f;
}  // namespace

engine::Scene* MoreGamesScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    MoreGamesScene* page = create();
    // One failure gives up both, so a caller never receives an empty scene.
    if (!scene || !page) return nullptr;
    scene->addChild(page);
    return scene;
}

MoreGamesScene* MoreGamesScene::create() {
    return engine::makeAutoreleased<MoreGamesScene>([](MoreGamesScene& page) { return page.init(); });
}

bool MoreGamesScene::init() {
    if (!engine::Layer::init()) return false;
    engine::Director& director = engine::Director::shared();
    visibleSize = director.visibleSize();
    visibleOrigin = director.visibleOrigin();
    halfSize = {visibleSize.width * 0.5f, visibleSize.height * 0.5f};

    // Order -1 keeps the sheet behind the children added at the default order.
    if (engine::ColorLayer* sheet = engine::ColorLayer::create(engine::Rgba(255, 255, 255, 255), visibleSize))
        addChild(sheet, -1);

    // The device's web view takes every touch over the page; here the page
    // does, so nothing underneath reacts through it.
    engine::TouchListener* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onBegan = [](engine::Touch*, engine::Event*) { return true; };
    director.eventDispatcher().addForNode(touches, this);

    close = engine::Button::create(kClosePicture, kClosePicture, kClosePicture);
    if (!close) return false;
    close->setTouchHandler([this](engine::Button* sender, engine::TouchEventType type) { closeWebView(sender, type); });
    const engine::Size closeSize = close->boundingBox().size;
    // The button is placed before the logo and web view because both are fitted to it. For a
    // button 90 high and an origin of zero, its position is 60 below the top and the web view
    // starts about 120 below it.
    close->setPosition(visibleOrigin.x + 2 * (closeSize.width / 3), visibleSize.height - 2 * (closeSize.height / 3));
    addChild(close);

    logo = engine::Sprite::create(kLogoPicture);
    if (logo) {
        logo->setAnchorPoint({0.5f, 0.0f});
        logo->setPosition(visibleSize.width * 0.5f, close->boundingBox().minY());
        addChild(logo);
    }

    webview = engine::WebView::create(Fonts::kGame);
    if (!webview) return false;
    webview->setContentSize({visibleSize.width * 0.99f, visibleSize.height - 1.33f * closeSize.height});
    // Anchored by its lower right corner, so the one percent of width it does not fill is left
    // free on the left.
    webview->setAnchorPoint({1.0f, 0.0f});
    webview->setPosition(visibleSize.width, visibleOrigin.y);
    webview->setBounces(false);
    // Invisible while the page is being built; onEnter() shows it.
    webview->setOpacity(0);
    // Set before loadUrl(), so that no load can start ahead of the filter.
    webview->setShouldStartLoading([this](const std::string& url) { return shouldStartLoading(url); });
    addChild(webview);

    const std::string url = gamesPageUrl();
    if (url.empty()) {
        engine::logLine(kTag, "no more-games host set; the games page is not loaded");
    } else {
        webview->loadUrl(url);
    }
    // Without a page the parent would face a blank sheet: say so, kindly.
    if (webview->loadedUrls().empty()) showUnavailable();
    return true;
}

void MoreGamesScene::showUnavailable() {
    // Relies on the web view being sized and placed already. The whale's foot stands 45 above the
    // middle of that area and the note is placed 45 below it.
    const engine::Rect area = webview->boundingBox();
    const engine::Vec2 middle{area.midX(), area.midY()};
    if (engine::Sprite* whale = engine::Sprite::create(kWhalePicture)) {
        whale->setScale(kWhaleScale);
        whale->setAnchorPoint({0.5f, 0.0f});
        whale->setPosition(middle.x, middle.y + kNoteFontSize * 0.5f);
        addChild(whale);
    }
    unavailable = engine::Label::create(ParentWords::current().gamesUnavailable, Fonts::kGame, kNoteFontSize);
    if (!unavailable) return;
    unavailable->setTextColor(engine::Rgba(50, 49, 49, 255));
    // Some languages say it at greater length than the sheet is wide.
    const float room = area.size.width * kNoteRoom;
    // Shrinks only a note that is too wide. In an area 1000 wide the room is 900, so a note of
    // 1200 is scaled to 0.75 and one of 800 keeps its size.
    if (unavailable->contentSize().width > room) unavailable->setScale(room / unavailable->contentSize().width);
    unavailable->setPosition(middle.x, middle.y - kNoteFontSize * 0.5f);
    addChild(unavailable);
}

void MoreGamesScene::onEnter() {
    engine::Layer::onEnter();
    if (webview) webview->setOpacity(255);
}

void MoreGamesScene::onExit() {
    engine::Layer::onExit();
    // Nothing rebuilds these children on a second onEnter(), so each showing needs a new page. The
    // null checks in onEnter() and buttonTapped() cope with pointers cleared here.
    removeAllChildren();
    webview = nullptr;
    close = nullptr;
    logo = nullptr;
    unavailable = nullptr;
}

std::string MoreGamesScene::gamesPageUrl() {
    AppShell* shell = AppShell::shared();
    if (!shell) return {};
    const std::string host = shell->moreGamesHost();
    if (host.empty()) return {};
    // The path is joined on directly, so the host has to carry its scheme and have no slash at the
    // end.
    return host + "/games/?id=" + shell->bundleID() + "&platform=" + shell->platform();
}

bool MoreGamesScene::isStoreLink(const std::string& url) {
    const std::optional<engine::Url> parsed = engine::parseUrl(url);
    if (!parsed || parsed->scheme != "https") return false;
    const std::string& host = parsed->host;
    const std::string store = kStoreHost;
    if (host == store) return true;
    // Accepts subdomains by comparing the end of the host and then requiring a dot just before it:
    // a prefix of "m." passes, while "my" run straight into the store's name fails. The length
    // test comes first because the unsigned subtractions would wrap on a shorter host.
    return host.size() > store.size() && host.compare(host.size() - store.size(), store.size(), store) == 0 &&
           host[host.size() - store.size() - 1] == '.';
}

bool MoreGamesScene::shouldStartLoading(const std::string& url) {
    const std::optional<engine::Url> parsed = engine::parseUrl(url);
    // Comes before the store test, so an address that cannot be parsed is refused without being
    // handed to the system.
    if (!parsed || !engine::isSecureOrLoopback(*parsed)) {
        engine::logLine(kTag, "not loading a page that is not https");
        return false;
    }
    if (!isStoreLink(url)) return true;
    if (engine::Application* app = engine::Application::current()) {
        app->openUrl(url);
    } else {
        engine::UrlOpener::shared().openUrl(url);
    }
    // The system has the link now; refusing it here keeps the web view on the page it was showing.
    return false;
}

void MoreGamesScene::closeWebView(engine::Button* sender, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended) return;
    buttonTapped(sender, engine::Call::create([this] { hideFromParent(); }));
}

void MoreGamesScene::buttonTapped(engine::Button* button, engine::Call* callback) {
    if (!button || !callback) return;
    // Disabled until the sequence ends, so a second tap during the press cannot queue the callback
    // again. The callback runs after the dip and its return, 0.2 s in all, and the button is
    // enabled after that.
    button->setEnabled(false);
    button->stopAllActions();
    engine::ScaleBy* dip = engine::ScaleBy::create(kPressSeconds, kPressScale);
    button->runAction(engine::Sequence::create({
        engine::Parallel::create({
            engine::EaseInOut::create(dip, kPressEaseRate),
            engine::Call::create([this] { playClick(); }),
        }),
        engine::EaseInOut::create(dip->reverse(), kPressEaseRate),
        callback,
        engine::Call::create([this, button] { enableButton(button); }),
    }));
}

void MoreGamesScene::enableButton(engine::Button* button) {
    if (button) button->setEnabled(true);
}

void MoreGamesScene::hideFromParent() {
    engine::RefPtr<MoreGamesScene> keep(this);  // leaving may drop the last reference
    // Laid over a scene, the page is the scene node that wraps this layer.
    engine::Node* page = parent() && parent()->parent() ? parent() : this;
    // The shell's current page goes through the shell, which lets go of it;
    // an older page still on show closes itself.
    AppShell* shell = AppShell::shared();
    if (shell && shell->moreGamesPage() == page) {
        shell->hideMoreGames();
    } else if (page->parent()) {
        page->removeFromParent();
    }
}

void MoreGamesScene::playClick() {
    auto& audio = engine::AudioEngine::shared();
    // Sound off means playing at zero volume. The volume is set on every click, so a changed
    // setting takes effect with the next one.
    audio.setEffectsVolume(Sounds::getInstance()->soundOn ? 0.7f : 0.0f);
    audio.playEffect(kClickSound, false, 1.0f, 0.0f, 1.0f);
}
