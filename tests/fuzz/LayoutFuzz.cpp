// Layout builder: any XML text becomes a component tree (unknown tags as boxes) and lives through a frame.
#include <pugixml.hpp>

#include <memory>

#include "fuzz/FuzzSupport.h"
#include "runtime/core/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "ulvar/App.h"
#include "ulvar/editor/core/View.h"

namespace {

struct Kit {
  rt::Loop loop{rt::Loop::ClockKind::Virtual};
  rt::StagePtr stage = rt::Stage::create();
  std::shared_ptr<rt::Sprite> main = std::make_shared<rt::Sprite>();
  Kit() {
    stage->addChild(main);
    ulvar::App::init(*main);
  }
};

Kit* kit = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietTrace();
  kit = new Kit;  // lives for the run, as the application's kit does
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Parsed here rather than by the view's layout store, which keeps every layout for the run.
  pugi::xml_document doc;
  if (!doc.load_buffer(data, size)) return 0;
  ulvar::ComponentPtr c = ulvar::View::createComp(doc.document_element());
  if (!c) return 0;
  kit->main->addChild(c);
  kit->loop.advance(1000.0 / 30 + 0.01);
  kit->main->removeChild(c.get());
  kit->loop.advance(1000.0 / 30 + 0.01);
  return 0;
}
