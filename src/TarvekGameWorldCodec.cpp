// The world's wire codec: AMF 3 request bodies out, zlib-compressed AMF 3 replies in.
#include "TarvekGameWorld.h"

#include "module/alert/AlertController.h"
#include "runtime/bytes/Amf3.h"
#include "runtime/bytes/Zlib.h"
#include "runtime/core/Trace.h"

namespace tarvek {

// ---- The codec

rt::ByteArray TarvekGameWorld::encodeGameData(int code, const rt::Value& args) {
  // Both keys are present in every request: a call with code 5 and no arguments goes out as cmd 5
  // with args null.
  rt::Value request = rt::Value::object({{"cmd", code}, {"args", args.isNullish() ? rt::Value::null() : args}});
  return rt::amf3::encode(request);
}

orvel::ResponseContentPtr TarvekGameWorld::decodeGameData(rt::ByteArray& body) {
  size_t length = body.length();
  // Counted before inflating, so a body that is skipped below still adds its compressed size to
  // the total.
  receivedTotal += length;
  std::string error;
  auto inflated = rt::zlib::inflate(body.data(), length, kMaxInflatedLength, &error);
  if (!inflated) {
    rt::trace("game link: reply body of " + std::to_string(length) + " bytes skipped, it does not inflate: " + error);
    return nullptr;
  }
  // The caller's buffer now holds the inflated bytes; length keeps the compressed size for the
  // traces below.
  body = rt::ByteArray(std::move(*inflated));
  auto decoded = rt::amf3::decode(body.data(), body.length());
  if (!decoded.ok() || !decoded.value.isObject()) {
    rt::trace("game link: reply body of " + std::to_string(length) + " bytes skipped, " +
              (decoded.ok() ? std::string("it is not an object") : "it does not decode: " + decoded.error));
    return nullptr;
  }
  const rt::Value& v = decoded.value;
  int32_t code = v["cmd"].toInt32();
  int32_t errorNo = v["errno"].toInt32();
  rt::trace(std::to_string(code) + " " + std::to_string(receivedTotal) + " " + std::to_string(length));
  // Called for errno 0 too, and before the response is returned, so the hook runs ahead of
  // whatever handler the reply is meant for.
  if (alertController) alertController->showWindow(errorNo);
  return std::make_shared<orvel::ResponseContent>(code, errorNo, v["content"]);
}

}  // namespace tarvek
