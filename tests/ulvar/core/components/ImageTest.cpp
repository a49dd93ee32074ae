// The picture component: class, file and package urls, the kept size, late results, mirroring and dispose.
#include <gtest/gtest.h>

#include <functional>

#include "../../PictureFixture.h"
#include "runtime/assets/ClassDomain.h"
#include "ulvar/App.h"
#include "ulvar/core/components/Clip.h"
#include "ulvar/core/components/Image.h"
#include "ulvar/core/events/UIEvent.h"
#include "ulvar/core/managers/AssetManager.h"
#include "ulvar/core/managers/LoaderManager.h"

using ulvar::Image;

namespace {

// Pictures registered by class name are there at once, while those in files under dir arrive after
// some frames; settle() is for the second kind.
class ImageTest : public kittest::KitFixture {
protected:
  // The test framework builds a new fixture for each test, so this runs every time, before an
  // image can ask for one of the names.
  ImageTest() {
    kittest::PackageSpec spec;
    spec.bitmaps = {
        {"png.imgtest.small", kittest::solid(50, 50, 0xFFFF0000)},
        {"png.imgtest.large", kittest::solid(100, 80, 0xFF0000FF)},
        // Left column red, the rest green: mirroring shows where the column went.
        {"png.imgtest.marked", kittest::paint(10, 4, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; })},
    };
    spec.define("imgtest.pkg");
  }
  std::shared_ptr<Image> image() {
    // The image goes on the stage right away, and main then keeps it alive even if a test drops
    // the returned pointer.
    auto i = ulvar::make<Image>();
    main->addChild(i);
    return i;
  }
  // Writes the bytes first and returns the full path, so the result can be used as a url at once.
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    kittest::writeFile(dir / name, bytes);
    return (dir / name).string();
  }
  // A fixed number of frames, not a wait for a result: a load that needs more than 30 would fail
  // the checks that follow.
  void settle() {
    for (int i = 0; i < 30; ++i) frame();
  }
  std::filesystem::path dir = kittest::tempDir("kitimage");
};

}  // namespace

TEST_F(ImageTest, TheFirstPictureFixesTheSizeOfEveryLaterOne) {
  auto img = image();
  img->setUrl("png.imgtest.small");
  // Both urls are set before any frame, so the size must be fixed as soon as the first picture is
  // there: 50 by 50, into which the picture of 100 by 80 is then stretched.
  img->setUrl("png.imgtest.large");
  frame();
  EXPECT_EQ(img->bitmapData()->width(), 100);  // the picture itself, stretched
  EXPECT_EQ(img->bitmap().width(), 50);
  EXPECT_EQ(img->bitmap().height(), 50);
  EXPECT_EQ(img->width(), 50);

  // A size set on the image holds for every picture, also one set before it.
  auto sized = image();
  sized->setUrl("png.imgtest.large");
  sized->setWidth(24);
  sized->setHeight(24);
  frame();
  EXPECT_EQ(sized->bitmap().width(), 24);
  sized->setUrl("png.imgtest.small");
  frame();
  EXPECT_EQ(sized->bitmap().width(), 24);
  EXPECT_EQ(sized->bitmap().height(), 24);
}

TEST_F(ImageTest, ATextAsDataIsTheUrl) {
  auto img = image();
  img->setDataSource("png.imgtest.small");
  EXPECT_EQ(img->url(), "png.imgtest.small");
  // No frame has run: a class picture is in place when the setter returns.
  ASSERT_NE(img->bitmapData(), nullptr);
  // An object is not taken as a url itself; its keys set the properties of the same name, here two
  // in one call.
  img->setDataSource(rt::Value::object({{"url", "png.imgtest.large"}, {"smoothing", false}}));
  EXPECT_EQ(img->url(), "png.imgtest.large");
  EXPECT_FALSE(img->smoothing());
}

TEST_F(ImageTest, SettingTheSameUrlOnlyTellsAgain) {
  auto img = image();
  int loaded = 0;
  img->addEventListener(ulvar::UIEvent::IMAGE_LOADED, [&](rt::Event&) { ++loaded; });
  img->setUrl("png.imgtest.small");
  auto shown = img->bitmapData();
  // The picture stays the same object, yet listeners hear of it again, so code that sets a url and
  // then waits for the event is not left waiting.
  img->setUrl("png.imgtest.small");
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(img->bitmapData(), shown);
  // Empty then back: the same picture from the cache, told once more.
  img->setUrl("");
  EXPECT_EQ(img->bitmapData(), nullptr);
  img->setUrl("png.imgtest.small");
  EXPECT_EQ(img->bitmapData(), shown);
  // Emptying and coming back add two events between them, taking the count from 2 to 4.
  EXPECT_EQ(loaded, 4);
}

TEST_F(ImageTest, AUrlChangedDuringItsLoadShowsOnlyTheSecond) {
  // Both pictures are 40 by 40, so the colour alone tells them apart. The red result belongs to a
  // url that has been replaced and must be dropped whenever it arrives.
  const std::string first = file("first.png", kittest::pngOf(*kittest::solid(40, 40, 0xFFFF0000)));
  const std::string second = file("second.png", kittest::pngOf(*kittest::solid(40, 40, 0xFF00FF00)));
  auto img = image();
  img->setUrl(first);
  img->setUrl(second);
  settle();
  ASSERT_NE(img->bitmapData(), nullptr);
  EXPECT_EQ(img->bitmapData()->getPixel32(1, 1), 0xFF00FF00u);
}

TEST_F(ImageTest, MirroringAppliesToWhatIsShown) {
  struct Case {
    const char* name;
    bool before;  // direction set before the url
    int sets;
    bool mirrored;
  };
  // Setting the direction flips the picture instead of storing a final state: the red column goes
  // from 0 to 9, the last of 10, and a second call takes it back to 0. Set before the url, the
  // flip has to wait for the picture.
  const Case cases[] = {
      {"set before the url", true, 1, true},
      {"set once after", false, 1, true},
      {"set twice after", false, 2, false},
  };
  for (const Case& c : cases) {
    auto img = image();
    img->setIsAutoSize(false);
    if (c.before) img->setDirection("horizontal_reversal");
    img->setUrl("png.imgtest.marked");
    if (!c.before)
      for (int i = 0; i < c.sets; ++i) img->setDirection("horizontal_reversal");
    frame();
    const auto& shown = img->bitmapData();
    ASSERT_NE(shown, nullptr) << c.name;
    EXPECT_EQ(shown->getPixel32(c.mirrored ? 9 : 0, 1), 0xFFFF0000u) << c.name;
  }
}

TEST_F(ImageTest, TwoImagesOfOnePackageShareOneDecoding) {
  kittest::PackageSpec spec;
  spec.bitmaps = {{"IMG_hero_1", kittest::solid(64, 48, 0xFF8040C0)}};
  const std::string url = file("hero_1.pkg", spec.bytes());
  // The class name is the file name without folder and extension, put behind IMG_, so a package
  // has to name its picture after its file.
  EXPECT_EQ(Image::packageClassName(url), "IMG_hero_1");
  auto a = image(), b = image();
  // Both ask before settle() runs a frame, so the second request comes while the first is still
  // open.
  a->setUrl(url);
  b->setUrl(url);
  settle();
  ASSERT_NE(a->bitmapData(), nullptr);
  // Pointers are compared, not pixels: two decodings with equal colours would fail here.
  EXPECT_EQ(a->bitmapData(), b->bitmapData());
  EXPECT_EQ(Image::packagePicture(url), a->bitmapData());
  EXPECT_EQ(a->width(), 64);
}

TEST_F(ImageTest, APackageWithoutItsPictureAnswersEveryoneAndIsNotUnpackedAgain) {
  kittest::PackageSpec wrong;
  // The file is called nobody.pkg, so IMG_nobody is looked for, and this name does not match it.
  wrong.bitmaps = {{"IMG_somebody_else", kittest::solid(8, 8, 0xFF000000)}};
  const std::string url = file("nobody.pkg", wrong.bytes());
  int answered = 0;
  auto a = image(), b = image();
  for (auto& i : {a, b}) i->addEventListener(ulvar::UIEvent::IMAGE_LOADED, [&](rt::Event&) { ++answered; });
  a->setUrl(url);
  b->setUrl(url);
  settle();
  EXPECT_EQ(answered, 2);  // both were told, with nothing
  EXPECT_EQ(a->bitmapData(), nullptr);
  EXPECT_EQ(kittest::logged("holds no picture IMG_nobody"), 1);
  // Taken after the first failure, so the comparison at the end sees only what the later requests
  // add.
  const size_t packages = rt::ClassDomain::program().packageCount();
  // The failure is kept: later requests are answered with nothing, the package is neither unpacked nor added again.
  for (int i = 0; i < 3; ++i) {
    auto c = image();
    c->addEventListener(ulvar::UIEvent::IMAGE_LOADED, [&](rt::Event&) { ++answered; });
    c->setUrl(url);
    settle();
    EXPECT_EQ(c->bitmapData(), nullptr);
  }
  // Two answers from the first round and one for each of the three later images.
  EXPECT_EQ(answered, 5);
  EXPECT_EQ(kittest::logged("holds no picture IMG_nobody"), 1);
  EXPECT_EQ(rt::ClassDomain::program().packageCount(), packages);
}

TEST_F(ImageTest, AMissingFileLeavesTheImageEmptyAndTheQueueGoesOn) {
  auto img = image(), next = image();
  // The failing url is asked for first, so next comes behind it and shows that an error does not
  // block later loads.
  img->setUrl((dir / "nothing.pkg").string());
  next->setUrl(file("after.png", kittest::pngOf(*kittest::solid(4, 4, 0xFFFFFFFF))));
  settle();
  EXPECT_EQ(img->bitmapData(), nullptr);
  EXPECT_NE(next->bitmapData(), nullptr);
  EXPECT_EQ(kittest::logged("load error: " + (dir / "nothing.pkg").string()), 1);
}

TEST_F(ImageTest, DisposeOfAnImageOrAClipKeepsTheLoadersSharedPicture) {
  const std::string url = file("shared.png", kittest::pngOf(*kittest::solid(20, 10, 0xFF3366CC)));
  struct Case {
    const char* name;
    std::function<void()> disposeOne;
  };
  const Case cases[] = {
      {"an image", [&] {
         auto other = image();
         other->setUrl(url);
         settle();
         other->dispose(true);
       }},
      {"a clip", [&] {
         auto clip = ulvar::make<ulvar::Clip>(url, 1, 1);
         main->addChild(clip);
         settle();
         // A failed ASSERT leaves just this lambda; the checks after disposeOne() still run.
         ASSERT_NE(clip->bitmap().bitmapData(), nullptr);
         clip->dispose(true);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto viewer = image();
    // The url is the same in both cases. Disposal takes it out of the loader, so the second round
    // loads the file afresh instead of finding the first round's picture.
    viewer->setUrl(url);
    settle();
    const auto shared = viewer->bitmapData();
    ASSERT_NE(shared, nullptr);
    c.disposeOne();
    EXPECT_FALSE(shared->disposed());  // the viewer still shows it
    // The loader has let go of its entry although the bitmap lives on in the viewer: forgetting a
    // picture and destroying it are separate steps.
    EXPECT_TRUE(ulvar::App::loader().getResLoaded(url, ulvar::ResLoader::BMD).isNull());
  }
}

TEST_F(ImageTest, DisposeLetsGoOfOneImageOnly) {
  auto a = image(), b = image();
  a->setUrl("png.imgtest.small");
  b->setUrl("png.imgtest.small");
  // Holding a reference also keeps the address in use, so the unequal pointers at the end really
  // mean a new picture.
  auto shared = b->bitmapData();
  a->dispose(true);
  EXPECT_EQ(a->bitmapData(), nullptr);
  EXPECT_FALSE(shared->disposed());  // the other image still shows it
  EXPECT_EQ(b->bitmapData(), shared);
  EXPECT_FALSE(ulvar::App::asset().hasCachedBitmap("png.imgtest.small"));
  auto again = image();
  again->setUrl("png.imgtest.small");
  EXPECT_NE(again->bitmapData(), shared);  // made anew
}
