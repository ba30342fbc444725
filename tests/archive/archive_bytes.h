// Archive bytes for tests: built as the hcarc tool builds them, then patched where a test
// needs a malformed or unusual file, and read back from memory.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "archive/hca_format.h"
#include "framework/streams.h"

namespace vorn::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes ReadDataFile(const std::string& name) {
  std::ifstream in(std::string(VORN_DATA_DIR) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::unique_ptr<TMemoryStream> StreamOf(const Bytes& bytes) {
  auto s = std::make_unique<TMemoryStream>();
  s->WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
  s->SetPosition(0);
  return s;
}

inline Bytes Contents(TMemoryStream& s) {
  const auto* p = static_cast<const std::uint8_t*>(s.Memory());
  return Bytes(p, p + s.Size());
}

// Field `at` (a byte offset inside the entry) of directory entry `index`.
inline std::uint8_t* EntryField(Bytes& archive, std::size_t index, std::size_t at) {
  return &archive[vorn::hca::kHeaderSize + index * vorn::hca::kEntrySize + at];
}

inline void SetEntryName(Bytes& archive, std::size_t index, const std::string& cp932) {
  std::uint8_t* name = EntryField(archive, index, vorn::hca::kEntryNameAt);
  std::fill(name, name + vorn::hca::kNameFieldSize, 0);
  std::copy(cp932.begin(), cp932.end(), name);
}

}  // namespace vorn::test
