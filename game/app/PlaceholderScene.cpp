/*
 * Builds a plain scene or overlay that shows a name in large letters on a coloured layer. Both
 * factories end in initWith, where overlay_ and the name decide the background and whether there
 * is a close button. The button leads to close, which runs the overlay's handler or asks the shell
 * for the menu; the back key takes the same way for a full scene other than the menu.
 */
#include "app/PlaceholderScene.h"

#include "app/AppShell.h"
#include "engine/actions/InstantActions.h"
#include "engine/director/Director.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"

namespace {
constexpr const char* kFont = "fonts/hts-hand.ttf";
}

engine::Scene* PlaceholderScene::createScene(const std::string& standsFor) {
    PlaceholderScene* layer = create(standsFor);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    scene->addChild(layer);
    return scene;
}

PlaceholderScene* PlaceholderScene::create(const std::string& standsFor) {
    return engine::makeAutoreleased<PlaceholderScene>(
        [&](PlaceholderScene& scene) { return scene.initWith(standsFor, nullptr); });
}

PlaceholderScene* PlaceholderScene::createOverlay(const std::string& standsFor, CloseHandler onClose) {
    return engine::makeAutoreleased<PlaceholderScene>([&](PlaceholderScene& scene) {
        // Set before initWith, which reads it for the background and the close button.
        scene.overlay_ = true;
        return scene.initWith(standsFor, std::move(onClose));
    });
}

bool PlaceholderScene::initWith(const std::string& standsFor, CloseHandler onClose) {
    if (!init()) return false;
    initialSetup();
    // Stored before the isMenu call below, which compares this string.
    standsFor_ = standsFor;
    onClose_ = std::move(onClose);

    // An overlay's black has an alpha of 180 out of 255, about 71 %, so the scene below shows
    // through; a full scene's background is opaque.
    const engine::Rgba background = overlay_ ? engine::Rgba(0, 0, 0, 180) : engine::Rgba(40, 90, 140, 255);
    if (engine::ColorLayer* bg = engine::ColorLayer::create(background, visibleSize)) {
        bg->setPosition(visibleOrigin);
        addChild(bg, -1);
    }
    if (engine::Label* name = engine::Label::create(standsFor_, kFont, 120)) {
        name->setPosition(visibleCenter);
        addChild(name);
    }

    if (!isMenu() || overlay_) {
        engine::Menu* menu = engine::Menu::create();
        if (!menu) return false;
        menu->setAnchorPoint({0, 0});
        menu->setPosition(visibleOrigin);
        addChild(menu);
        engine::MenuItemImage* closeItem = setupCloseButton([this](engine::MenuItem* item) {
            menuItemTapped(item, engine::Call::create([this] { close(); }), true);
        });
        if (closeItem) menu->addChild(closeItem);
    }
    return true;
}

void PlaceholderScene::close() {
    if (overlay_) {
        // The handler may drop this node: keep it alive until the call is over.
        engine::RefPtr<engine::Node> self(this);
        if (onClose_) onClose_(this);
        // An overlay ends here even without a handler, so closing one does not switch the scene to
        // the menu.
        return;
    }
    if (AppShell* shell = AppShell::shared()) shell->showGameMenu();
}

void PlaceholderScene::androidBackAction(engine::KeyCode keyCode, engine::Event*) {
    // Overlays leave the back key to the scene below.
    if (keyCode != engine::KeyCode::Back || overlay_ || loadingShown) return;
    if (isMenu()) {
        engine::Director::shared().end();
    } else {
        close();
    }
}
