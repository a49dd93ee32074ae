/*
 * Converts between zip archives held in memory and maps from entry name to bytes, using libzip.
 * Reading checks the entry count and each declared size before it allocates, then unpacks the
 * entries one by one, and a failure along the way empties the result map. Writing queues each file
 * in an archive backed by a growable memory source, closes it to produce the zip, then reads that
 * source back into the output.
 */
#include "runtime/assets/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <initializer_list>

namespace rt::zip {

namespace {
constexpr zip_uint64_t kMaxEntries = 20000;
// Sizes are unpacked bytes. Four entries of 256 MiB reach the 1 GiB total exactly and pass; one
// more byte fails.
constexpr zip_uint64_t kMaxEntryBytes = 256ull << 20;
constexpr zip_uint64_t kMaxTotalBytes = 1ull << 30;

bool compressedAlready(const std::vector<uint8_t>& b) {
  auto starts = [&](std::initializer_list<uint8_t> sig) {
    // The size test comes first, so content shorter than a signature never matches and is not read
    // past its end.
    return b.size() >= sig.size() && std::equal(sig.begin(), sig.end(), b.begin());
  };
  return starts({0x89, 'P', 'N', 'G'}) || starts({0xFF, 0xD8, 0xFF}) || starts({'I', 'D', '3'}) ||
         starts({0xFF, 0xFB}) || starts({'O', 'g', 'g', 'S'});
}
}  // namespace

bool read(const std::vector<uint8_t>& archive, Files& out, std::string& error) {
  if (archive.empty()) {
    error = "empty archive";
    return false;
  }
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 leaves ownership with the caller: libzip reads straight from the vector, which must stay
  // unchanged until the archive is discarded.
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &zerr);
  if (!src) {
    error = std::string("not a zip archive: ") + zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return false;
  }
  zip_t* za = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
  if (!za) {
    error = std::string("not a zip archive: ") + zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    // A failed open leaves the source with the caller; after a successful one, zip_discard
    // releases it.
    zip_source_free(src);
    return false;
  }
  zip_error_fini(&zerr);
  bool ok = true;
  zip_int64_t n = zip_get_num_entries(za, 0);
  zip_uint64_t total = 0;
  if (n < 0 || zip_uint64_t(n) > kMaxEntries) {
    error = "too many entries";
    ok = false;
  }
  for (zip_int64_t i = 0; ok && i < n; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE)) {
      error = "unreadable entry " + std::to_string(i);
      ok = false;
      break;
    }
    std::string name = st.name;
    if (!name.empty() && name.back() == '/') continue;  // folder
    total += st.size;
    // The per-entry test also covers a declared size so large that the sum wraps around.
    if (st.size > kMaxEntryBytes || total > kMaxTotalBytes) {
      error = "entry too large: " + name;
      ok = false;
      break;
    }
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
    if (!f) {
      error = "cannot open entry " + name + ": " + zip_strerror(za);
      ok = false;
      break;
    }
    auto data = std::make_shared<std::vector<uint8_t>>(st.size);
    zip_int64_t got = st.size ? zip_fread(f, data->data(), st.size) : 0;
    // A damaged entry fails its checksum when read to the end.
    uint8_t extra;
    // Asking for one byte more must give 0: 1 means data beyond the declared size, -1 a failed
    // check.
    bool tail = st.size == 0 || zip_fread(f, &extra, 1) == 0;
    zip_fclose(f);
    if (got != zip_int64_t(st.size) || !tail) {
      error = "damaged entry " + name;
      ok = false;
      break;
    }
    out[name] = std::move(data);
  }
  zip_discard(za);
  if (!ok) out.clear();
  return ok;
}

bool write(const std::map<std::string, std::vector<uint8_t>>& files, std::vector<uint8_t>& out, std::string& error) {
  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  if (!src) {
    error = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return false;
  }
  // The archive takes over one reference when opened; this second one keeps the written bytes
  // readable after zip_close.
  zip_source_keep(src);
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &zerr);
  if (!za) {
    error = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    zip_source_free(src);
    return false;
  }
  zip_error_fini(&zerr);
  for (auto& [name, bytes] : files) {
    // Only the pointer is stored here; the bytes are read during zip_close, so the map must
    // outlive it.
    zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_int64_t index = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    // Pictures and sounds are compressed already: stored as they are, a load only copies them.
    if (index >= 0 && compressedAlready(bytes)) zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
    if (index < 0) {
      error = "cannot add " + name + ": " + zip_strerror(za);
      if (s) zip_source_free(s);
      zip_discard(za);
      zip_source_free(src);
      return false;
    }
  }
  if (zip_close(za) != 0) {
    error = std::string("cannot write archive: ") + zip_strerror(za);
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(za);
    zip_source_free(src);
    return false;
  }
  zip_stat_t st;
  bool ok = zip_source_stat(src, &st) == 0 && zip_source_open(src) == 0;
  if (ok) {
    out.resize(st.size);
    ok = zip_source_read(src, out.data(), st.size) == zip_int64_t(st.size);
    zip_source_close(src);
  }
  zip_source_free(src);
  if (!ok) error = "cannot read back the archive";
  return ok;
}

}  // namespace rt::zip
