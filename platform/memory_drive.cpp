/*
 * Keeps a tree of files and folders in memory and serves it as the storage while the drive object
 * lives. Nodes sit in a map sorted by full path, and a folder's contents are found by path prefix
 * rather than by links. Opening a file hands out a stream that shares the node's bytes, so it goes
 * on working after the node is renamed, replaced or removed. The drive's mutex guards the tree and
 * each content's mutex guards its bytes; where both are needed, the drive's is taken first.
 */
#include "platform/memory_drive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/file.h"

namespace platform {
namespace {

// An open file of the memory drive: its own position over the shared bytes.
class MemoryStream final : public FileStream {
 public:
  MemoryStream(std::shared_ptr<MemoryDrive::Content> content, bool reads, bool writes, bool appends)
      : content_(std::move(content)), reads_(reads), writes_(writes), appends_(appends) {}

  long long Read(void* buffer, std::size_t count) override {
    if (!reads_) return -1;
    std::lock_guard<std::mutex> lock(content_->mutex);
    const std::vector<char>& bytes = content_->bytes;
    // Seek may leave the position past the end, so this test must come before the subtraction
    // below, which would otherwise wrap around.
    if (position_ >= bytes.size()) return 0;
    const std::size_t n = std::min(count, bytes.size() - static_cast<std::size_t>(position_));
    std::memcpy(buffer, bytes.data() + position_, n);
    position_ += n;
    return static_cast<long long>(n);
  }

  long long Write(const void* buffer, std::size_t count) override {
    if (!writes_) return -1;
    std::lock_guard<std::mutex> lock(content_->mutex);
    std::vector<char>& bytes = content_->bytes;
    // The position is moved under the content's lock, so two appending streams can't overwrite
    // each other's data.
    if (appends_) position_ = bytes.size();
    // a write past the end fills the gap with zeros, as on Linux
    if (bytes.size() < position_ + count) bytes.resize(position_ + count);
    // With 4 bytes present, a position of 10 and a count of 2, the vector has grown to 12 and the
    // copy fills bytes 10 and 11.
    if (count > 0) std::memcpy(bytes.data() + position_, buffer, count);
    position_ += count;
    return static_cast<long long>(count);
  }

  long long Seek(long long offset, int whence) override {
    std::lock_guard<std::mutex> lock(content_->mutex);
    const long long base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? static_cast<long long>(position_)
                           : whence == SEEK_END ? static_cast<long long>(content_->bytes.size())
                                                : -1;
    // An unknown whence gives base -1 and fails here, as does a target before the start; a target
    // past the end is accepted.
    if (base < 0 || base + offset < 0) return -1;
    position_ = static_cast<unsigned long long>(base + offset);
    return base + offset;
  }

  std::optional<unsigned long long> Size() override {
    std::lock_guard<std::mutex> lock(content_->mutex);
    return content_->bytes.size();
  }

  bool Sync() override { return true; }

 private:
  std::shared_ptr<MemoryDrive::Content> content_;
  unsigned long long position_ = 0;
  bool reads_, writes_, appends_;
};

// The runtime library's stream over a memory file (glibc's fopencookie).
std::FILE* BufferedStream(std::unique_ptr<FileStream> stream, const char* mode) {
  cookie_io_functions_t io{};
  io.read = [](void* cookie, char* buffer, std::size_t size) -> ssize_t {
    return static_cast<ssize_t>(static_cast<FileStream*>(cookie)->Read(buffer, size));
  };
  io.write = [](void* cookie, const char* buffer, std::size_t size) -> ssize_t {
    const long long n = static_cast<FileStream*>(cookie)->Write(buffer, size);
    return n < 0 ? 0 : static_cast<ssize_t>(n);  // 0 is the failure of a cookie write
  };
  io.seek = [](void* cookie, off64_t* offset, int whence) -> int {
    const long long at = static_cast<FileStream*>(cookie)->Seek(*offset, whence);
    if (at < 0) return -1;
    *offset = at;
    return 0;
  };
  // Closing the FILE deletes the stream, which balances the release after a successful open.
  io.close = [](void* cookie) -> int {
    delete static_cast<FileStream*>(cookie);
    return 0;
  };
  std::FILE* file = ::fopencookie(stream.get(), mode, io);
  // Ownership passes to the FILE only once it exists; on failure the unique_ptr still deletes the
  // stream.
  if (file) stream.release();
  return file;
}

// Gives "/a" for "/a/b" and "/" for "/a", where the only slash is at position 0.
std::string Parent(const std::string& path) {
  const std::size_t cut = path.rfind('/');
  return cut == 0 || cut == std::string::npos ? "/" : path.substr(0, cut);
}

// Whether `path` lies inside the folder `folder` (at any depth).
bool Inside(const std::string& path, const std::string& folder) {
  if (folder == "/") return path.size() > 1;
  // The slash test keeps "/ab" from counting as inside "/a".
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

MemoryDrive::MemoryDrive(std::string currentDir) : currentDir_(std::move(currentDir)) {
  // The root must exist before anything else, since files and folders at the top level look it up
  // as their parent.
  nodes_["/"].folder = true;
  if (currentDir_.empty() || currentDir_[0] != '/') currentDir_ = "/" + currentDir_;
  while (currentDir_.size() > 1 && currentDir_.back() == '/') currentDir_.pop_back();
  MakeFolders(currentDir_);
  // Registered last, when the tree is ready for use. The destructor hands the former storage back,
  // so drives that overlap must end in reverse order of their making.
  previous_ = SetStorage(this);
}

MemoryDrive::~MemoryDrive() { SetStorage(previous_); }

// Put and Get pass their paths through here; the other operations use the path as given as the map
// key, so they need a full one.
std::string MemoryDrive::Absolute(const std::string& path) const {
  if (!path.empty() && path[0] == '/') return path;
  return currentDir_ == "/" ? "/" + path : currentDir_ + "/" + path;
}

// The caller must hold the drive's mutex.
bool MemoryDrive::ParentIsFolder(const std::string& path) const {
  auto it = nodes_.find(Parent(path));
  return it != nodes_.end() && it->second.folder;
}

bool MemoryDrive::MakeFolders(const std::string& path) {
  // Walks the path one level at a time: "/a/b" makes "/a", then "/a/b" when no further slash is
  // found. Levels made before a file blocks the way stay.
  for (std::size_t cut = path.find('/', 1);; cut = path.find('/', cut + 1)) {
    const std::string level = path.substr(0, cut);
    Node& node = nodes_[level];
    if (!node.folder && node.content) return false;  // a file is in the way
    node.folder = true;
    if (cut == std::string::npos) return true;
  }
}

bool MemoryDrive::Put(const std::string& path, const void* data, std::size_t size) {
  const std::string full = Absolute(path);
  std::lock_guard<std::mutex> lock(mutex_);
  if (full == "/" || !MakeFolders(Parent(full))) return false;
  Node& node = nodes_[full];
  if (node.folder) return false;
  // a new content: streams still open on the old one keep theirs
  node.content = std::make_shared<Content>();
  node.content->bytes.assign(static_cast<const char*>(data), static_cast<const char*>(data) + size);
  return true;
}

std::optional<std::string> MemoryDrive::Get(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = nodes_.find(Absolute(path));
  if (it == nodes_.end() || it->second.folder) return std::nullopt;
  std::lock_guard<std::mutex> bytesLock(it->second.content->mutex);
  return std::string(it->second.content->bytes.begin(), it->second.content->bytes.end());
}

std::string MemoryDrive::CurrentDir() {
  std::lock_guard<std::mutex> lock(mutex_);
  return currentDir_;
}

bool MemoryDrive::SetCurrentDir(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = nodes_.find(path);
  if (it == nodes_.end() || !it->second.folder) return false;
  currentDir_ = path;
  return true;
}

std::optional<NodeInfo> MemoryDrive::Info(const std::string& path, bool) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = nodes_.find(path);
  if (it == nodes_.end()) return std::nullopt;
  // Folders have no content, so they must be answered before the content's mutex is touched.
  if (it->second.folder) return NodeInfo{true, 0};
  std::lock_guard<std::mutex> bytesLock(it->second.content->mutex);
  return NodeInfo{false, it->second.content->bytes.size()};
}

std::vector<std::string> MemoryDrive::List(const std::string& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> names;
  const std::string prefix = folder == "/" ? "/" : folder + "/";
  // All paths below the folder are neighbours in the sorted map, so the walk starts at the prefix
  // and stops at the first key without it.
  for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    const std::string_view name = std::string_view(it->first).substr(prefix.size());
    // For "/a" the key "/a/b" gives "b", while "/a/b/c" gives "b/c" and is skipped as deeper. The
    // empty name is the root meeting its own prefix.
    if (!name.empty() && name.find('/') == std::string_view::npos) names.emplace_back(name);
  }
  return names;
}

std::unique_ptr<FileStream> MemoryDrive::Open(const std::string& path, bool reads, bool writes, DWORD disposition) {
  return OpenWith(path, reads, writes, disposition, false);
}

std::unique_ptr<FileStream> MemoryDrive::OpenWith(const std::string& path, bool reads, bool writes, DWORD disposition,
                                                  bool appends) {
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = nodes_.find(path);
  if (it != nodes_.end()) {
    if (it->second.folder || disposition == CREATE_NEW) return nullptr;
    if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) {
      std::lock_guard<std::mutex> bytesLock(it->second.content->mutex);
      // Empties the shared bytes in place, so streams already open on the file see it shrink,
      // unlike with Put.
      it->second.content->bytes.clear();
    }
    return std::make_unique<MemoryStream>(it->second.content, reads, writes, appends);
  }
  // Only CREATE_NEW, CREATE_ALWAYS and OPEN_ALWAYS get past this to make a file, and its parent
  // folder must already exist.
  if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING || !ParentIsFolder(path)) return nullptr;
  Node& node = nodes_[path];
  node.content = std::make_shared<Content>();
  return std::make_unique<MemoryStream>(node.content, reads, writes, appends);
}

std::FILE* MemoryDrive::OpenBuffered(const std::string& path, const char* mode) {
  const bool plus = std::strchr(mode, '+') != nullptr;
  DWORD disposition = 0;
  switch (mode[0]) {
    case 'r': disposition = OPEN_EXISTING; break;
    case 'w': disposition = CREATE_ALWAYS; break;
    case 'a': disposition = OPEN_ALWAYS; break;
    default: return nullptr;
  }
  // "r" only reads, "w" and "a" only write, and a plus anywhere in the mode allows both.
  const bool reads = mode[0] == 'r' || plus, writes = mode[0] != 'r' || plus;
  // in append modes every write goes to the end
  std::unique_ptr<FileStream> stream = OpenWith(path, reads, writes, disposition, mode[0] == 'a');
  return stream ? BufferedStream(std::move(stream), mode) : nullptr;
}

bool MemoryDrive::MakeFolder(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (nodes_.count(path) || !ParentIsFolder(path)) return false;
  nodes_[path].folder = true;
  return true;
}

bool MemoryDrive::Rename(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto source = nodes_.find(from);
  // A folder moved into itself would lose its own parent, so that is refused along with moving the
  // root.
  if (source == nodes_.end() || from == "/" || !ParentIsFolder(to) || Inside(to, from)) return false;
  auto target = nodes_.find(to);
  // An existing target is replaced only when both ends are files.
  if (target != nodes_.end() && (target->second.folder || source->second.folder)) return false;
  // a folder takes everything inside it along
  std::vector<std::pair<std::string, Node>> moved;
  moved.emplace_back(to, std::move(source->second));
  nodes_.erase(source);
  // Starting at from + "/" matters: "/a.txt" sorts between "/a" and "/a/x", and a walk begun at
  // "/a" would stop there.
  for (auto it = nodes_.lower_bound(from + "/"); it != nodes_.end() && Inside(it->first, from);) {
    // Renaming "/a" to "/b" turns "/a/x" into "/b" plus "/x".
    moved.emplace_back(to + it->first.substr(from.size()), std::move(it->second));
    it = nodes_.erase(it);
  }
  // Inserted only after the walk has ended, so the new names can't disturb it.
  for (auto& [name, node] : moved) nodes_[name] = std::move(node);
  return true;
}

bool MemoryDrive::Remove(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = nodes_.find(path);
  if (it == nodes_.end() || it->second.folder) return false;
  // Drops just the tree's share of the bytes; open streams keep theirs until they close.
  nodes_.erase(it);
  return true;
}

}  // namespace platform
