/*
 * Filters replies for the stores: a value that holds no response or carries an error is dropped
 * before the hook, which throws unless overridden.
 */
#include "common/SubData.h"

#include "orvel/exception/UnsupportedOperationException.h"

namespace tarvek {

void SubData::handleData(int code, const rt::Value& param) {
  auto* rc = orvel::ResponseContent::from(param);
  if (!rc || rc->errno_ != 0) return;
  _handleData(*rc);
}

void SubData::_handleData(orvel::ResponseContent&) { throw orvel::UnsupportedOperationException(); }

}  // namespace tarvek
