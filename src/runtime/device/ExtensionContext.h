#pragma once
// Native extensions: a context made by id, calls by name with arguments, and status events (code, level)
// that always arrive on a later tick. The native side is a backend registered under the extension's id.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Value.h"

namespace rt {

/// The native side of one extension context.
class ExtensionBackend {
public:
  using Status = std::function<void(const std::string& code, const std::string& level)>;
  virtual ~ExtensionBackend() = default;
  /// Answers a call by name; undefined for a name it does not know.
  virtual Value call(const std::string& name, const std::vector<Value>& args) = 0;
  /// Set by the context: the backend sends its status events through it.
  Status status;
};

class ExtensionContext {
public:
  using Factory = std::function<std::shared_ptr<ExtensionBackend>()>;
  using StatusListener = std::function<void(const std::string& code, const std::string& level)>;

  /// Makes the backends of id (a later registration replaces the earlier; a service reset forgets all).
  static void registerExtension(const std::string& id, Factory factory);
  /// A new context over a new backend; null (and a trace line) when no extension has that id.
  static std::shared_ptr<ExtensionContext> createExtensionContext(const std::string& id);

  ~ExtensionContext();
  const std::string& id() const { return id_; }
  /// Calls the backend; undefined once disposed.
  Value call(const std::string& name, const std::vector<Value>& args = {});
  uint64_t addStatusListener(StatusListener listener);
  void removeStatusListener(uint64_t id);
  /// Drops the backend; events still queued are not delivered.
  void dispose();

private:
  ExtensionContext(std::string id, std::shared_ptr<ExtensionBackend> backend);
  void deliver(const std::string& code, const std::string& level);

  std::string id_;
  std::shared_ptr<ExtensionBackend> backend_;
  std::vector<std::pair<uint64_t, StatusListener>> listeners_;
  uint64_t nextListener_ = 1;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
