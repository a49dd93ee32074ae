#pragma once
// File operations of the updater: one web download at a time, writing and reading files, the app's
// directories, and emptying the writable storage.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvek {

class FileStreamUtil {
public:
  using Bytes = std::vector<uint8_t>;
  using Complete = std::function<void(Bytes bytes)>;
  using Progress = std::function<void(double loaded, double total)>;
  using Failure = std::function<void(const std::string& why)>;

  /// A download that receives no byte for this long fails.
  static constexpr double kInactivityMs = 30000;
  /// Marks a storage folder the app made itself; only such a folder is ever emptied.
  static constexpr const char* kStorageMarker = ".tarvek-storage";
  static constexpr const char* kUserPrefix = "user:/";

  /// The device's user directory (the home folder unless set; tests set their own).
  static std::string userDirectory();
  static void setUserDirectory(std::string dir);
  /// The app's writable storage and installed directory: the two bases of path resolution.
  static std::string storageDirectory();
  static std::string installedDirectory();
  /// Makes the storage folder with its marker when it does not exist yet, and marks one that exists without
  /// it once it is empty or holds only ownNames (what the app writes there itself); true when it carries
  /// the marker. A folder left unmarked is logged.
  static bool ensureStorageRoot(const std::set<std::string>& ownNames = {});

  /// Downloads url (http or https only, also across redirects) as bytes, with "time=<ms>" added. Status
  /// 200 only; a body shorter than its announced length or longer than the package cap, a transport error
  /// or kInactivityMs without bytes is a failure, traced without the address's query. A new download closes the one under way; every callback is cleared before the last call.
  static void loadFileFromWeb(const std::string& url, Complete complete, Progress progress = {},
                              Failure failure = {});
  /// Closes the download under way; it reports nothing more.
  static void closeDownload();
  static bool downloading();
  /// The download cap, the package cap unless lowered (tests keep their traffic small so).
  static void setMaxDownloadBytes(uint64_t cap);
  /// The address with "time=" and the time joined by "?" when it has no "?" yet, else by "&".
  static std::string withTime(const std::string& url, uint64_t timeMs);

  /// Writes the bytes into the file, replacing it, making its folders; "user:/" names are under the user
  /// directory. False (and a log line) when it cannot be written; a failed write leaves the old file.
  static bool writeFileToDisk(const std::string& fileName, const Bytes& bytes);
  /// Deletes the file ("user:/" names as above) when it is there.
  static void deleteFileFromDisk(const std::string& fileName);
  /// The file in the writable storage when it is there, else the one in the installed directory.
  static std::string getFile(const std::string& fileName);
  /// All bytes of the file ("user:/" names as above); nullopt when it is missing or unreadable.
  static std::optional<Bytes> readFileFormDisk(const std::string& fileName);
  static std::string convertBytesToString(const Bytes& bytes);
  static Bytes convertStringToBytes(const std::string& text);

  /// Deletes every file and folder inside root but the marker and the names in keep. Only a folder
  /// carrying the marker is touched, never root itself, and symbolic links are removed, never followed.
  /// False (and a log line) when root is refused or something could not be deleted.
  static bool clearStorage(const std::string& root, const std::set<std::string>& keep = {});

private:
  static std::string resolve(const std::string& fileName);
};

}  // namespace tarvek
