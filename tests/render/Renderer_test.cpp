// The renderer with the software back end: colour tints, caches, screenshots, sprite bounds, SVG
// sizing, and golden images of the UI gallery.
//
// Golden images live in tests/render/golden/. To make them again after a deliberate change of the
// art or the layout, run the test program with HILLHAUL_UPDATE_GOLDEN=1 in the environment and
// commit the new PNG files; a failing comparison leaves NAME.got.png in the working folder.
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SvgArt.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessEngine.h"

namespace hh {
namespace {

// Software renders of one build are bit-identical from run to run; the tolerance absorbs font and
// rasterizer updates of the system libraries: a pixel differs when a channel is off by more than
// kChannelTolerance, and at most kDifferingShare of the pixels may differ.
constexpr int kChannelTolerance = 24;
constexpr double kDifferingShare = 0.01;

class RendererTest : public test::HeadlessEngineTest {
protected:
    void open(int w, int h) {
        renderer = &engine().system<Renderer>();
        ASSERT_TRUE(renderer->attachOffscreen(w, h));
        engine().system<UiSystem>();
    }
    GameObject* uiElement(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
        GameObject* o = GameObject::create(name, parent);
        o->addComponent<RectTransform>()->set({0.5f, 0.5f}, pos, size);
        return o;
    }
    static std::array<int, 4> pixel(const Pixels& p, int x, int y) {
        const uint8_t* c = p.at(x, y);
        return {c[0], c[1], c[2], c[3]};
    }

    Renderer* renderer = nullptr;
};

TEST_F(RendererTest, ColourMultipliesTheArtExactly) {
    SceneCatalog::add({992, "TintScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                           s.createObject("Canvas")->addComponent<Canvas>();
                       }});
    engine().loadScene(992);
    open(192, 108);  // a tenth of the reference size
    GameObject* canvas = GameObject::find("Canvas");
    Image* quad = uiElement(canvas, "Quad", {-500, 0}, {400, 400})->addComponent<Image>();
    quad->color = {1, 128 / 255.0f, 0, 1};
    Image* ring = uiElement(canvas, "Ring", {400, 0}, {1000, 1000})->addComponent<Image>();
    ring->sprite = "ui/ring.svg";  // white art
    ring->color = {128 / 255.0f, 1, 0, 1};
    Image* faded = uiElement(canvas, "Faded", {-500, 400}, {200, 200})->addComponent<Image>();
    faded->color = {1, 1, 1, 128 / 255.0f};
    renderer->draw();
    Pixels p;
    ASSERT_TRUE(renderer->readPixels(p));
    EXPECT_EQ(pixel(p, 46, 54), (std::array<int, 4>{255, 128, 0, 255}));
    // The ring's stroke: centre (136, 54), radius 40 px, 15 px wide.
    EXPECT_EQ(pixel(p, 136, 54 - 40), (std::array<int, 4>{128, 255, 0, 255}));
    EXPECT_EQ(pixel(p, 136, 54), (std::array<int, 4>{0, 0, 0, 255}))
        << "the ring's hole shows the background";
    auto f = pixel(p, 46, 14);
    EXPECT_NEAR(f[0], 128, 1);
    EXPECT_NEAR(f[1], 128, 1);
}

TEST(SvgArtTest, GradientsInBoxUnitsGetTheirCoordinatesAsPercentages) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(<linearGradient id="a" x1="0" y1="0" x2="0" y2="1">)",
         R"(<linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%">)"},
        {R"(<radialGradient id="g" cx="0.4" cy="0.35" r="0.7">)",
         R"(<radialGradient id="g" cx="40%" cy="35%" r="70%">)"},
        // Already in percent or in user space, or with units: left as drawn.
        {R"(<linearGradient x1="10%" x2="90%">)", R"(<linearGradient x1="10%" x2="90%">)"},
        {R"(<radialGradient cx="32" cy="32" r="32" gradientUnits="userSpaceOnUse">)",
         R"(<radialGradient cx="32" cy="32" r="32" gradientUnits="userSpaceOnUse">)"},
        {R"(<linearGradient x2="4px">)", R"(<linearGradient x2="4px">)"},
        // Only gradient tags change.
        {R"(<rect x1="0" y2="1"/>)", R"(<rect x1="0" y2="1"/>)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgArt::boxGradientsAsPercent(c.in), c.out) << c.in;
}

TEST_F(RendererTest, AVerticalGradientRunsFromItsTopColourToItsBottomColour) {
    SceneCatalog::add({991, "GradientScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                           s.createObject("Canvas")->addComponent<Canvas>();
                       }});
    engine().loadScene(991);
    open(192, 108);
    // The crate's face runs from a light #E8B36A at the top to a dark #B9772F at the bottom.
    Image* crate =
        uiElement(GameObject::find("Canvas"), "Crate", {0, 0}, {1000, 1000})->addComponent<Image>();
    crate->sprite = "level/crate.svg";
    renderer->draw();
    Pixels p;
    ASSERT_TRUE(renderer->readPixels(p));
    // The crate fills 100 px square at the centre; the face between the cross's arms at a fifth
    // and at four fifths of its height.
    auto top = pixel(p, 96, 26), bottom = pixel(p, 96, 84);
    EXPECT_GT(top[1] - bottom[1], 25) << "top green " << top[1] << ", bottom green " << bottom[1];
}

TEST_F(RendererTest, UnchangedTextsAndArtAreNotRenderedAgain) {
    SceneCatalog::add({993, "TextScene", [](Scene& s) { s.createObject("Canvas")->addComponent<Canvas>(); }});
    engine().loadScene(993);
    open(320, 180);
    GameObject* canvas = GameObject::find("Canvas");
    std::vector<Text*> texts;
    for (int i = 0; i < 12; ++i) {
        GameObject* o = uiElement(canvas, "T", {-800.0f + 140 * i, 0}, {130, 60});
        o->addComponent<Image>()->sprite = "ui/coin.svg";
        texts.push_back(o->addComponent<Text>());
        texts.back()->text = "<color=#FFF600>" + std::to_string(i) + "<color=#FF1200> $";
    }
    renderer->draw();
    unsigned long long texts0 = renderer->textRenderCount(), art0 = renderer->rasterCount();
    EXPECT_EQ(texts0, 12u);
    EXPECT_EQ(art0, 1u) << "one coin size, rasterized once";
    for (int i = 0; i < 5; ++i)
        renderer->draw();
    EXPECT_EQ(renderer->textRenderCount(), texts0);
    EXPECT_EQ(renderer->rasterCount(), art0);
    texts[3]->text = "changed";
    texts[4]->color = Color::red();
    renderer->draw();
    EXPECT_EQ(renderer->textRenderCount(), texts0 + 2);
}

// Making an atlas page costs the driver a frame's worth of time. Each scene's load makes the next
// page then, one spare at most, so the page that fills mid-scene costs nothing.
TEST_F(RendererTest, ASceneLoadMakesTheNextAtlasPageBeforeThePageInUseFills) {
    SceneCatalog::add(
        {988, "AtlasScene", [](Scene& s) { s.createObject("Canvas")->addComponent<Canvas>(); }});
    engine().loadScene(988);
    open(1280, 720);
    // Each call shows the panel at a size not shown before: a rasterization of its own.
    int shown = 0;
    auto showNewSize = [&] {
        const float w = 40.0f + 23.0f * static_cast<float>(shown % 24),
                    h = 30.0f + 9.0f * static_cast<float>(shown / 24);
        ++shown;
        GameObject* o = uiElement(GameObject::find("Canvas"), "Panel", {0, 0}, {w, h});
        o->addComponent<Image>()->sprite = "ui/panel.svg";
        renderer->draw();
        o->setActive(false);
    };
    showNewSize();
    ASSERT_EQ(renderer->atlasPagesMade(), 1) << "attached after the load: the first page made on first use";
    while (renderer->atlasPagesInUse() < 2 && shown < 2000)
        showNewSize();
    ASSERT_EQ(renderer->atlasPagesInUse(), 2);
    EXPECT_EQ(renderer->atlasPagesMade(), 2) << "no load since the renderer came: made when the page filled";

    engine().loadScene(988);
    EXPECT_EQ(renderer->atlasPagesMade(), 3) << "the load made the next page";
    engine().loadScene(988);
    EXPECT_EQ(renderer->atlasPagesMade(), 3) << "one spare at most";
    const unsigned long long rasters = renderer->rasterCount();
    while (renderer->atlasPagesInUse() < 3 && shown < 4000)
        showNewSize();
    ASSERT_EQ(renderer->atlasPagesInUse(), 3);
    EXPECT_GT(renderer->rasterCount(), rasters);
    EXPECT_EQ(renderer->atlasPagesMade(), 3) << "the page that filled mid-scene took the spare";
}

TEST_F(RendererTest, TextsShareRenderingsByStringAndStyle) {
    SceneCatalog::add(
        {994, "SharedTextScene", [](Scene& s) { s.createObject("Canvas")->addComponent<Canvas>(); }});
    engine().loadScene(994);
    open(320, 180);
    GameObject* canvas = GameObject::find("Canvas");
    Text* clock = uiElement(canvas, "Clock", {-300, 0}, {200, 60})->addComponent<Text>();
    Text* twin = uiElement(canvas, "Twin", {300, 0}, {200, 60})->addComponent<Text>();
    clock->text = twin->text = "1:00";
    renderer->draw();
    const unsigned long long first = renderer->textRenderCount();
    EXPECT_EQ(first, 1u) << "two texts of one string and style share one rendering";
    clock->text = "0:59";
    renderer->draw();
    clock->text = "1:00";
    renderer->draw();
    EXPECT_EQ(renderer->textRenderCount(), first + 1) << "a string shown before is found, not rendered again";
    // The same string in another style is a rendering of its own, and so is a new size.
    twin->color = Color::red();
    renderer->draw();
    clock->fontSize *= 2;
    renderer->draw();
    EXPECT_EQ(renderer->textRenderCount(), first + 3);
    // Renderings no text draws any more go, and a text drawn again after that renders afresh.
    twin->gameObject->setActive(false);
    for (int i = 0; i < 300; ++i)
        renderer->draw();
    twin->gameObject->setActive(true);
    renderer->draw();
    EXPECT_EQ(renderer->textRenderCount(), first + 4);
}

// A window may go before the renderer drawing in it (the two are made and given back in either
// order): the renderer gives back its textures and drawing context while the window is still there
// (once it has gone, SDL cannot free them), then draws nothing and goes quietly.
TEST(RendererWindowTest, AWindowClosedFirstTakesTheRenderersDrawingWithIt) {
    Log::setEcho(false);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string before = driver ? driver : "";
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a real SDL window with OpenGL, no display needed
#ifdef __SANITIZE_ADDRESS__
    // The system's OpenGL driver keeps a little memory of its own for good; this test is about ours,
    // whose size the window benchmark measures.
    __lsan::ScopedDisabler driverMemory;
#endif
    for (bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window closed first" : "renderer given back first");
        auto engine = std::make_unique<Engine>(EngineConfig{.headless = true});
        engine->system<UiSystem>();
        Renderer& renderer = engine->system<Renderer>();
        std::unique_ptr<Window> window = Window::open("Hillhaul renderer test", 320, 180);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(renderer.attachWindow(window->nativeWindow(), false));
        SceneCatalog::add(
            {995, "WindowScene", [](Scene& sc) { sc.createObject("Canvas")->addComponent<Canvas>(); }});
        engine->loadScene(995);
        GameObject* canvas = GameObject::find("Canvas");
        GameObject* label = GameObject::create("Label", canvas);
        label->addComponent<RectTransform>()->set({0.5f, 0.5f}, {0, 0}, {300, 80});
        label->addComponent<Text>()->text = "Hillhaul";
        label->addComponent<Image>()->sprite = "ui/coin.svg";
        renderer.draw();
        EXPECT_EQ(renderer.textRenderCount(), 1u);
        if (windowFirst) {
            window.reset();
            EXPECT_FALSE(renderer.attached());
            renderer.draw();  // nothing to draw in, nothing touched
            renderer.present();
            engine.reset();
        } else {
            engine.reset();
            window.reset();
        }
    }
    if (driver)
        ::setenv("SDL_VIDEODRIVER", before.c_str(), 1);
    else
        ::unsetenv("SDL_VIDEODRIVER");
}

TEST_F(RendererTest, AShrunkTextFitsItsRectangleAgainWhenTheRectangleChanges) {
    SceneCatalog::add({998, "FitScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                           s.createObject("Canvas")->addComponent<Canvas>();
                       }});
    engine().loadScene(998);
    open(480, 270);  // a quarter of the reference size
    GameObject* o = uiElement(GameObject::find("Canvas"), "Caption", {0, 0}, {1800, 200});
    Text* t = o->addComponent<Text>();
    t->text = "Fuel <color=#FFF600>1250</color> litres";
    t->fontSize = 120;
    // Columns (in canvas units) that show any letter.
    auto drawnWidth = [&] {
        renderer->draw();
        Pixels p;
        EXPECT_TRUE(renderer->readPixels(p));
        int lo = p.width, hi = -1;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (pixel(p, x, y)[0] > 64) lo = std::min(lo, x), hi = std::max(hi, x);
        return hi < lo ? 0.0f : static_cast<float>(hi - lo + 1) * 4;
    };
    struct Case {
        float rectWidth;
        bool shrinks;
    } cases[] = {{1800, false}, {600, true}, {300, true}, {1800, false}};
    float natural = 0;
    for (const Case& c : cases) {
        o->getComponent<RectTransform>()->sizeDelta = {c.rectWidth, 200};
        float w = drawnWidth();
        if (!c.shrinks) {
            if (natural == 0) natural = w;
            EXPECT_NEAR(w, natural, 8) << c.rectWidth;
        } else {
            EXPECT_LE(w, c.rectWidth + 8) << c.rectWidth;
            EXPECT_GT(w, c.rectWidth * 0.8f) << c.rectWidth;
        }
    }
    EXPECT_GT(natural, 700) << "the caption's natural width";
}

TEST_F(RendererTest, ScreenshotsGoToTheDataFolderScaledByAWholeFactor) {
    SceneCatalog::add({994, "EmptyScene", [](Scene& s) { s.createObject("Cam")->addComponent<Camera>(); }});
    engine().loadScene(994);
    open(64, 36);
    Application::captureScreenshot("Screenshot1");
    Application::captureScreenshot("Screenshot2", 2);
    Pixels one, two;
    ASSERT_TRUE(PngFile::load((dir().path() / "Screenshot1.png").string(), one));
    ASSERT_TRUE(PngFile::load((dir().path() / "Screenshot2.png").string(), two));
    EXPECT_EQ(one.width, 64);
    EXPECT_EQ(one.height, 36);
    EXPECT_EQ(two.width, 128);
    EXPECT_EQ(two.height, 72);
    EXPECT_EQ(pixel(one, 10, 10), pixel(two, 21, 21));
}

TEST_F(RendererTest, AScreenshotNameWithoutAnExtensionGetsPng) {
    struct Case {
        const char* name;
        const char* file;  // in the data folder
    } cases[] = {{"Screenshot1", "Screenshot1.png"},
                 {"end.png", "end.png"},
                 {"shots.v2/Screenshot1", "shots.v2/Screenshot1.png"},
                 {"./Screenshot3", "./Screenshot3.png"}};
    for (const Case& c : cases)
        EXPECT_EQ(Application::screenshotPath(c.name), (dir().path() / c.file).string()) << c.name;
}

// Odd numbers from game code or scenes draw something sensible or nothing, never a crash.
TEST_F(RendererTest, OddSizesAndMissingArtAreDrawnSafely) {
    SceneCatalog::add({997, "OddScene", [](Scene& s) { s.createObject("Canvas")->addComponent<Canvas>(); }});
    engine().loadScene(997);
    open(96, 54);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 size;
        const char* sprite;
        float fontSize;
    } cases[] = {{{nan, 100}, "ui/coin.svg", 30},
                 {{1e9f, 1e9f}, "ui/panel.svg", 1e9f},
                 {{-50, -50}, "ui/star.svg", -3},
                 {{100, 100}, "ui/missing.svg", nan},
                 {{0, 0}, "", 0},
                 {{100, 100}, "not/an/svg", 30}};
    GameObject* canvas = GameObject::find("Canvas");
    for (const Case& c : cases) {
        GameObject* o = uiElement(canvas, "Odd", {0, 0}, c.size);
        Image* img = o->addComponent<Image>();
        img->sprite = c.sprite;
        img->type = ImageType::Sliced;
        for (float& b : img->border)
            b = 40;
        Text* t = uiElement(o, "OddText", {0, 0}, c.size)->addComponent<Text>();
        t->text = "<color=#FF0000>9</color>9\n<color=#00FF00";
        t->fontSize = c.fontSize;
        t->outline = c.fontSize;
    }
    renderer->draw();
    Pixels p;
    EXPECT_TRUE(renderer->readPixels(p));
}

// Big pictures on big screens: a backdrop stretched over the whole screen, a world sprite larger than
// the view, and a filled image, at the screen sizes players use. Each must show its art in place, cell
// by cell of a 4 x 4 grid of colours: the software rasterizer's integer arithmetic overflowed on such
// triangles and drew other texels (garbled art) or read outside the texture (a crash).
struct BigArtCase {
    const char* name;
    int width, height;
    enum Kind { Backdrop, WorldSprite, Filled } kind;
    float zoom;  // the picture's size over the screen's
};

class BigArtTest : public RendererTest, public ::testing::WithParamInterface<BigArtCase> {};

TEST_P(BigArtTest, ShowsEveryCellOfThePictureInPlace) {
    const BigArtCase& c = GetParam();
    const char* kArt = "../tests/data/render/grid4x4.svg";
    const std::array<int, 3> kCells[16] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},   {255, 255, 0},
                                           {255, 0, 255}, {0, 255, 255}, {128, 0, 0},   {0, 128, 0},
                                           {0, 0, 128},   {128, 128, 0}, {128, 0, 128}, {0, 128, 128},
                                           {255, 128, 0}, {128, 255, 0}, {0, 128, 255}, {255, 255, 255}};
    SceneCatalog::add({989, "BigArtScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                           s.createObject("Canvas")->addComponent<Canvas>();
                       }});
    engine().loadScene(989);
    open(c.width, c.height);
    // Other art first, so the picture does not sit at the corner of an atlas page.
    std::vector<GameObject*> coins;
    for (int i = 0; i < 3; ++i) {
        coins.push_back(
            uiElement(GameObject::find("Canvas"), "Coin", {-700.0f + 90 * i, 400}, {80.0f + 20 * i, 80}));
        coins.back()->addComponent<Image>()->sprite = "ui/coin.svg";
    }
    renderer->draw();
    for (GameObject* coin : coins)
        coin->setActive(false);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->orthographicSize = 4.5f;
    const float viewH = 9, viewW = viewH * c.width / c.height;
    if (c.kind == BigArtCase::WorldSprite) {
        GameObject* o = GameObject::create("Picture");
        SpriteRenderer* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = kArt;  // 16 x 9 world units
        o->transform.setLocalScale({viewW * c.zoom / 16, viewH * c.zoom / 9});
        o->transform.setLocalPosition(
            {cam->gameObject->transform.position().x, cam->gameObject->transform.position().y, 0});
    } else {
        GameObject* o = GameObject::create("Picture", GameObject::find("Canvas"));
        o->addComponent<RectTransform>()->stretch();
        Image* img = o->addComponent<Image>();
        img->sprite = kArt;
        if (c.kind == BigArtCase::Filled) {
            img->type = ImageType::Filled;
            img->fillMethod = FillMethod::Radial360;
            img->setFillAmount(1);
        }
        o->transform.setLocalScale({c.zoom, c.zoom});
    }
    renderer->draw();
    Pixels p;
    ASSERT_TRUE(renderer->readPixels(p));
    int checked = 0, wrong = 0;
    std::string firstWrong;
    for (int j = 0; j < 27; ++j)
        for (int i = 0; i < 48; ++i) {
            int x = (2 * i + 1) * c.width / 96, y = (2 * j + 1) * c.height / 54;
            // Where this pixel falls in the picture, 0..1 from its top left corner.
            float u = 0.5f + (x + 0.5f - c.width / 2.0f) / (c.width * c.zoom);
            float v = 0.5f + (y + 0.5f - c.height / 2.0f) / (c.height * c.zoom);
            float cu = u * 4, cv = v * 4;
            // Away from the cells' edges, where neighbouring colours blend.
            if (cu - std::floor(cu) < 0.05f || cu - std::floor(cu) > 0.95f || cv - std::floor(cv) < 0.05f ||
                cv - std::floor(cv) > 0.95f)
                continue;
            const std::array<int, 3>& want = kCells[static_cast<int>(cv) * 4 + static_cast<int>(cu)];
            std::array<int, 4> got = pixel(p, x, y);
            ++checked;
            bool same = true;
            for (int k = 0; k < 3; ++k)
                same = same && std::abs(got[static_cast<size_t>(k)] - want[static_cast<size_t>(k)]) <=
                                   kChannelTolerance;
            if (!same && wrong++ == 0)
                firstWrong = "at " + std::to_string(x) + "," + std::to_string(y) + " " +
                             std::to_string(got[0]) + "," + std::to_string(got[1]) + "," +
                             std::to_string(got[2]) + " instead of " + std::to_string(want[0]) + "," +
                             std::to_string(want[1]) + "," + std::to_string(want[2]);
        }
    EXPECT_GT(checked, 500);
    EXPECT_EQ(wrong, 0) << wrong << " of " << checked << " pixels wrong, first " << firstWrong;
}

INSTANTIATE_TEST_SUITE_P(
    ScreenSizes, BigArtTest,
    ::testing::Values(BigArtCase{"Backdrop1280x720", 1280, 720, BigArtCase::Backdrop, 1},
                      BigArtCase{"Backdrop1440x1080", 1440, 1080, BigArtCase::Backdrop, 1},
                      BigArtCase{"Backdrop2520x1080", 2520, 1080, BigArtCase::Backdrop, 1},
                      BigArtCase{"Sprite1280x720", 1280, 720, BigArtCase::WorldSprite, 1},
                      BigArtCase{"SpriteTwiceTheView1280x720", 1280, 720, BigArtCase::WorldSprite, 2},
                      BigArtCase{"SpriteTwiceTheView2520x1080", 2520, 1080, BigArtCase::WorldSprite, 2},
                      BigArtCase{"SpriteFarBeyondTheView1440x1080", 1440, 1080, BigArtCase::WorldSprite, 9},
                      BigArtCase{"Filled2520x1080", 2520, 1080, BigArtCase::Filled, 1}),
    [](const ::testing::TestParamInfo<BigArtCase>& param) { return std::string(param.param.name); });

// Ground columns side by side, each reaching a little into the next, at positions between whole
// pixels: no pixel between them shows the background.
TEST_F(RendererTest, NeighbouringColumnsOfAMeshLeaveNoCrack) {
    SceneCatalog::add({987, "ColumnScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                       }});
    engine().loadScene(987);
    open(64, 36);
    Camera::main()->orthographicSize = 18;  // one pixel a world unit, x = 32 + world x
    MeshRenderer* mesh = GameObject::create("Columns")->addComponent<MeshRenderer>();
    const float edges[][2] = {{10.9f, 21.8f}, {21.1f, 30.6f}, {29.9f, 41.3f}, {40.6f, 52.2f}};
    for (const auto& e : edges) {
        auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (Vec2 corner : {Vec2{e[0], 5}, Vec2{e[1], 5}, Vec2{e[1], -5}, Vec2{e[0], -5}})
            mesh->vertices.push_back({corner - Vec2{32, 0}, Color::white()});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    renderer->draw();
    Pixels p;
    ASSERT_TRUE(renderer->readPixels(p));
    for (int x = 12; x < 51; ++x)
        EXPECT_EQ(pixel(p, x, 18), (std::array<int, 4>{255, 255, 255, 255})) << "x " << x;
}

// A triangle whose corners all lie beside the drawing still covers what lies between them; one
// wholly beside it leaves the picture as it is.
TEST_F(RendererTest, ATriangleWithEveryCornerOffTheScreenStillCoversIt) {
    SceneCatalog::add({986, "CoverScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                       }});
    engine().loadScene(986);
    open(64, 36);
    Camera::main()->orthographicSize = 18;  // one pixel a world unit, centred on the drawing
    MeshRenderer* mesh = GameObject::create("Cover")->addComponent<MeshRenderer>();
    const Color red{1, 0, 0, 1};
    for (Vec2 corner : {Vec2{-100, -60}, Vec2{200, -60}, Vec2{-100, 200}})
        mesh->vertices.push_back({corner, Color::white()});
    for (Vec2 corner : {Vec2{40, -10}, Vec2{60, -10}, Vec2{50, 10}})  // beyond the right edge
        mesh->vertices.push_back({corner, red});
    mesh->indices = {0, 1, 2, 3, 4, 5};
    renderer->draw();
    Pixels p;
    ASSERT_TRUE(renderer->readPixels(p));
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 35}, {63, 35}, {32, 18}})
        EXPECT_EQ(pixel(p, x, y), (std::array<int, 4>{255, 255, 255, 255})) << x << "," << y;
}

// The focused control shows a ring just outside its rectangle; without a focus nothing is drawn there.
TEST_F(RendererTest, TheFocusedControlShowsARing) {
    SceneCatalog::add({988, "FocusScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                           s.createObject("Canvas")->addComponent<Canvas>();
                       }});
    engine().loadScene(988);
    open(960, 540);
    GameObject* o = uiElement(GameObject::find("Canvas"), "Button", {0, 0}, {600, 300});
    o->addComponent<Image>()->color = Color::white();
    o->addComponent<Button>();
    // 10 canvas units outside the left edge, halfway up, at half the reference size.
    const int x = (960 - 300 - 10) / 2, y = 270;
    renderer->draw();
    Pixels p;
    ASSERT_TRUE(renderer->readPixels(p));
    EXPECT_EQ(pixel(p, x, y), (std::array<int, 4>{0, 0, 0, 255}));
    Input::queueGamepadButton(GamepadButton::DpadDown, true);
    engine().runHeadlessFrame();
    Input::reset();  // the pad's state stays with this test
    ASSERT_NE(engine().system<UiSystem>().focused(), nullptr);
    renderer->draw();
    ASSERT_TRUE(renderer->readPixels(p));
    std::array<int, 4> ring = pixel(p, x, y);
    EXPECT_GT(ring[0], 200);
    EXPECT_GT(ring[1], 160);
    EXPECT_LT(ring[2], 120);
}

// Game code asks for a screenshot during a frame (the developer key): the file holds that frame, drawn
// at its end, and exists once the frame is over.
class ShotOnFrame : public Component {
public:
    int frames = 0;
    void onFrame() override {
        if (++frames == 2) Application::captureScreenshot("InFrame");
    }
};

TEST_F(RendererTest, AScreenshotTakenDuringAFrameHoldsThatFrame) {
    SceneCatalog::add({996, "ShotScene", [](Scene& s) {
                           s.createObject("Cam")->addComponent<Camera>()->backgroundColor = Color::black();
                           s.createObject("Shooter")->addComponent<ShotOnFrame>();
                           s.createObject("Canvas")->addComponent<Canvas>();
                       }});
    engine().loadScene(996);
    open(64, 36);
    engine().runHeadlessFrame();
    EXPECT_FALSE(std::filesystem::exists(dir().path() / "InFrame.png"));
    // Shown by the frame that asks: a quad that appears in that very frame is in the picture.
    Image* quad = uiElement(GameObject::find("Canvas"), "Quad", {0, 0}, {4000, 4000})->addComponent<Image>();
    quad->color = Color::red();
    engine().runHeadlessFrame();
    Pixels p;
    ASSERT_TRUE(PngFile::load((dir().path() / "InFrame.png").string(), p));
    EXPECT_EQ(pixel(p, 32, 18), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(RendererTest, SpriteBoundsAreKnownInWorldUnits) {
    SceneCatalog::add({995, "SpriteScene", [](Scene& s) { s.createObject("Coin"); }});
    engine().loadScene(995);
    GameObject* coin = GameObject::find("Coin");
    SpriteRenderer* sr = coin->addComponent<SpriteRenderer>();
    sr->sprite = "ui/coin.svg";  // 100 x 100 art units, 100 a world unit
    coin->transform.setLocalPosition({2, 1, 0});
    coin->transform.setLocalScale({2, 2});
    Bounds b = sr->bounds();
    EXPECT_NEAR(b.min.x, 1, 1e-5);
    EXPECT_NEAR(b.min.y, 0, 1e-5);
    EXPECT_NEAR(b.max.x, 3, 1e-5);
    EXPECT_NEAR(b.max.y, 2, 1e-5);
    sr->pivot = {0, 0};
    coin->transform.setLocalRotation(45);
    b = sr->bounds();
    EXPECT_NEAR(b.size().x, 2 * std::sqrt(2.0f), 1e-4);
    EXPECT_NEAR(b.min.y, 1, 1e-5);
    sr->sprite = "ui/missing.svg";
    EXPECT_EQ(sr->bounds().size(), Vec2(0, 0));
}

TEST(SvgArtTest, NaturalSizeAndResizing) {
    struct Case {
        const char* svg;
        bool ok;
        Vec2 size;
    } cases[] = {
        {"<svg xmlns='http://www.w3.org/2000/svg' width='120' height='40'></svg>", true, {120, 40}},
        {"<svg width=\"64px\" height=\"32px\"/>", true, {64, 32}},
        {"<?xml version='1.0'?><svg viewBox='0 0 300 150'><rect/></svg>", true, {300, 150}},
        {"<svg viewBox='0,0,10,20'>", true, {10, 20}},
        {"<svg>", false, {}},
        {"no art", false, {}},
    };
    for (const Case& c : cases) {
        Vec2 s;
        EXPECT_EQ(SvgArt::naturalSize(c.svg, s), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_EQ(s, c.size) << c.svg;
        }
    }
    std::string r = SvgArt::resized("<svg xmlns='x' width='120' height='40' id='a'><rect/></svg>", 300, 50);
    Vec2 s;
    ASSERT_TRUE(SvgArt::naturalSize(r, s));
    EXPECT_EQ(s, Vec2(300, 50));
    EXPECT_NE(r.find("viewBox=\"0 0 120 40\""), std::string::npos) << r;
    EXPECT_NE(r.find("id='a'"), std::string::npos) << r;
    EXPECT_NE(r.find("<rect/>"), std::string::npos) << r;
}

TEST(UiKitTest, EveryArtFileOfTheKitReadsWithASize) {
    for (const char* name :
         {"panel",     "button", "checkbox",   "check",     "slider_track", "slider_fill", "knob", "bar_fill",
          "bar_frame", "ring",   "gauge_face", "needle",    "coin",         "star",        "fuel", "health",
          "lock",      "pause",  "zoom",       "pedal_gas", "pedal_brake",  "key",         "gear", "arrow"}) {
        const SvgInfo& in = SvgArt::info(std::string("ui/") + name + ".svg");
        EXPECT_TRUE(in.ok) << name;
        EXPECT_GT(in.size.x, 0) << name;
    }
}

// ---- Golden images of the gallery ----

void compareWithGolden(Renderer& renderer, const std::string& name) {
    Pixels got;
    ASSERT_TRUE(renderer.readPixels(got));
    std::string golden = std::string(HILLHAUL_SOURCE_DIR) + "/tests/render/golden/" + name + ".png";
    if (const char* update = std::getenv("HILLHAUL_UPDATE_GOLDEN"); update && *update == '1') {
        ASSERT_TRUE(PngFile::save(golden, got));
        GTEST_SKIP() << "wrote " << golden;
    }
    Pixels want;
    ASSERT_TRUE(PngFile::load(golden, want)) << "no golden image " << golden;
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    size_t differing = 0;
    int worst = 0;
    for (size_t i = 0; i < got.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k)
            d = std::max(d, std::abs(int(got.rgba[i + k]) - int(want.rgba[i + k])));
        worst = std::max(worst, d);
        if (d > kChannelTolerance) ++differing;
    }
    double share = static_cast<double>(differing) / (got.rgba.size() / 4);
    if (share > kDifferingShare) {
        std::string dump = (std::filesystem::current_path() / (name + ".got.png")).string();
        PngFile::save(dump, got);
        ADD_FAILURE() << name << ": " << differing << " pixels (" << share * 100 << " %) differ by more than "
                      << kChannelTolerance << " (worst " << worst << "); got " << dump << ", expected "
                      << golden;
    }
}

TEST_F(RendererTest, GalleryAsItOpens) {
    open(480, 270);
    engine().loadScene(100);
    engine().runHeadlessFrame();
    engine().runHeadlessFrame();
    renderer->draw();
    compareWithGolden(*renderer, "gallery_open");
}

TEST_F(RendererTest, GalleryAfterThePlayerUsedTheControls) {
    open(480, 270);
    engine().loadScene(100);
    engine().runHeadlessFrame();
    UiAutomation& ui = *engine().automation;
    ASSERT_EQ(ui.click(*GameObject::find("SoundToggle")), "");
    ASSERT_EQ(ui.click(*GameObject::find("GearSwitch")), "");
    ASSERT_EQ(ui.click(*GameObject::find("IgnitionKey")), "");
    ASSERT_EQ(ui.press(*GameObject::find("GasPedal"), true), "");
    GameObject::find("VolumeSlider")->getComponent<Slider>()->setValue(0.3f);
    for (int i = 0; i < 10; ++i)
        engine().runHeadlessFrame();  // tints fade in 0.1 s
    renderer->draw();
    compareWithGolden(*renderer, "gallery_used");
}

}  // namespace
}  // namespace hh
