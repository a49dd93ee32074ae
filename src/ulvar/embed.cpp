/*
 * Reads the font class name from the package's root object and registers that font with the
 * runtime. create comes first, because registerFont looks the class up by the name it stored.
 */
#include "ulvar/embed.h"

#include "runtime/assets/ClassDomain.h"
#include "runtime/text/FontRegistry.h"
#include "ulvar/App.h"
#include "ulvar/core/managers/LogManager.h"

namespace ulvar {

std::shared_ptr<embed> embed::create(const rt::ClassDomain& domain) {
  rt::Value fields = domain.newObject("embed");
  if (!fields.isObject()) return nullptr;
  auto e = std::make_shared<embed>();
  e->MyFont = fields.get("MyFont").toString();
  return e;
}

bool embed::registerFont(const rt::ClassDomain& domain) const {
  const rt::ClassInfo* info = domain.getDefinition(MyFont);
  auto bytes = domain.bytesOf(MyFont);
  if (!info || info->kind != rt::ClassKind::Font || !bytes) {
    App::log().error("embed: no font class", MyFont);
    return false;
  }
  // A font class without a face of its own is registered under kFace, the name the layouts use.
  const std::string face = info->face.empty() ? kFace : info->face;
  if (!rt::FontRegistry::instance().registerFont(face, *bytes)) {
    App::log().error("embed: the font", MyFont, "does not load");
    return false;
  }
  return true;
}

}  // namespace ulvar
