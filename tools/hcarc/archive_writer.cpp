/*
 * Lays out an archive in memory. The names are checked first, then the header and a zeroed
 * directory are sized for the full entry count, and each entry's data is appended while its
 * directory record is filled in. Each offset is therefore the length of the buffer just before the
 * append, and the directory never has to move.
 */
#include "tools/hcarc/archive_writer.h"

#include <algorithm>
#include <set>

#include "archive/detail/cp932_name.h"
#include "archive/hca_error.h"
#include "archive/hca_format.h"
#include "tools/hcarc/byte_pair_encoder.h"

namespace {

void CheckName(const std::string& name, std::set<std::string>& seen) {
  if (name.empty()) throw EHCAError("an entry needs a name");
  if (name.find('\0') != std::string::npos) throw EHCAError("an entry name holds a zero byte");
  // For messages only: a name that does not convert from CP932 is shown as its raw bytes.
  const std::string shown = vorn::hca::Cp932ToUtf8Exact(name).value_or(name);
  if (name.size() >= vorn::hca::kNameFieldSize)
    throw EHCAError("the name '" + shown + "' is " + std::to_string(name.size()) + " bytes long in CP932; at most " +
                    std::to_string(vorn::hca::kNameFieldSize - 1) + " fit");
  if (!seen.insert(vorn::hca::Cp932LowerCase(name)).second)
    throw EHCAError("the name '" + shown + "' is given twice (names are compared without case)");
}

}  // namespace

THCABuilt BuildArchive(const std::vector<THCAInput>& Inputs, bool Packed) {
  // Dividing the limit avoids a product that could overflow, and keeps the directory within a
  // signed 32-bit size.
  if (Inputs.size() > std::size_t(INT32_MAX / vorn::hca::kEntrySize)) throw EHCAError("too many entries for one archive");
  std::set<std::string> seen;
  for (const THCAInput& input : Inputs) CheckName(input.Name, seen);

  THCABuilt built;
  std::vector<std::uint8_t>& bytes = built.Bytes;
  bytes.resize(vorn::hca::kHeaderSize + Inputs.size() * vorn::hca::kEntrySize);
  vorn::hca::PutU32(&bytes[vorn::hca::kPackedFlagAt], Packed ? vorn::hca::kPackedFlag : 0);
  std::copy(vorn::hca::kSignature.begin(), vorn::hca::kSignature.end(), bytes.begin() + vorn::hca::kSignatureAt);
  vorn::hca::PutU32(&bytes[vorn::hca::kCountAt], std::uint32_t(Inputs.size()));

  for (std::size_t i = 0; i < Inputs.size(); ++i) {
    const THCAInput& input = Inputs[i];
    if (std::int64_t(input.Data.size()) > vorn::hca::kMaxEntrySize)
      throw EHCAError("'" + vorn::hca::Cp932ToUtf8Exact(input.Name).value_or(input.Name) + "' is too large for an archive entry");
    const std::vector<std::uint8_t> packed = Packed ? EncodeBytePairs(input.Data) : std::vector<std::uint8_t>{};
    const std::vector<std::uint8_t>& data = Packed ? packed : input.Data;
    // Checked before the casts below, which would otherwise cut off a large offset or size without
    // notice.
    if (bytes.size() + data.size() > UINT32_MAX) throw EHCAError("the archive would outgrow its 32-bit offsets");
    const THCAWritten written{std::uint32_t(bytes.size()), std::uint32_t(data.size()), std::uint32_t(input.Data.size())};
    built.Entries.push_back(written);

    std::uint8_t* entry = &bytes[vorn::hca::kHeaderSize + i * vorn::hca::kEntrySize];
    vorn::hca::PutU32(entry + vorn::hca::kEntryOffsetAt, written.DataOffset);
    // A packed size of 0 marks a stored entry in the file, while `written` keeps the real byte
    // count.
    vorn::hca::PutU32(entry + vorn::hca::kEntryPackedSizeAt, Packed ? written.PackedSize : 0);
    vorn::hca::PutU32(entry + vorn::hca::kEntrySizeAt, written.Size);
    // The rest of the name field is still zero from the resize, and CheckName leaves at least one
    // byte free, so the name ends in a zero.
    std::copy(input.Name.begin(), input.Name.end(), entry + vorn::hca::kEntryNameAt);
    // Appended last: it may move the buffer `entry` points into.
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
  return built;
}
