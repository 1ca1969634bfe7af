// The decoding tree of the clips: loading (one at a time, damaged trees refused), decoding a
// coded block with it (bit order, the end code, a full destination, damaged streams) and the
// decode without a tree.
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/error.h"
#include "core/memory.h"
#include "support.h"
#include "video/huffman.h"

namespace {
// Each element holds one tree node's two child indices: [0] is followed on a 0 bit, [1] on a 1
// bit. With N symbols, an index below N is a symbol, N is the end code and higher ones are inner
// nodes.
typedef std::vector<std::array<u32, 2>> RECORDS;

// Writes little-endian over existing bytes and never grows the vector, so at + 4 must not pass its
// end.
void Put32(std::vector<u8>* bytes, size_t at, u32 value) {
  for (int i = 0; i < 4; ++i) (*bytes)[at + i] = static_cast<u8>(value >> (8 * i));
}

// Tree data: the root, then one 12-byte record per entry (bytes 0..3 filled with 0xEE, which is
// never read).
std::vector<u8> TreeData(u32 root, const RECORDS& records) {
  // Eight records give 4 + 8 * 12 = 100 bytes; the loop overwrites all but the first four bytes of
  // each record.
  std::vector<u8> bytes(4 + records.size() * HUF_NODE_SIZE, 0xEE);
  Put32(&bytes, 0, root);
  for (size_t n = 0; n < records.size(); ++n) {
    Put32(&bytes, 4 + n * HUF_NODE_SIZE + 4, records[n][0]);
    Put32(&bytes, 4 + n * HUF_NODE_SIZE + 8, records[n][1]);
  }
  return bytes;
}

// The symbols 0, 1, 2 with end code 3: 0 = "0", 1 = "10", 2 = "110", end = "111"; the inner
// nodes 4, 5 and 6, records 0 to 3 and 7 unused.
const RECORDS kThreeSymbols = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 5}, {1, 6}, {2, 3}, {0, 0}};

// The size is in bytes: the whole tree data for a load, two per 16-bit symbol for a decode.
std::vector<u8> Header(u32 symbols, u32 size) {
  std::vector<u8> header(HUF_HEADER_SIZE);
  HufStoreHeader(symbols, size, header.data());
  return header;
}

class HuffmanTest : public StartupTest {
 protected:
  // Copies the bytes into a new MID_VID block that the caller must free. The separate id keeps
  // these blocks out of the MID_HUFF counts the tests check.
  MEMHANDLE Block(const std::vector<u8>& bytes) {
    MEMHANDLE block = 0;
    void* p = nullptr;
    EXPECT_EQ(MemAllocateMemory(static_cast<u32>(bytes.size()), &block, &p, MID_VID, 0), 0);
    std::memcpy(p, bytes.data(), bytes.size());
    return block;
  }
  u16 Load(u32 root, const RECORDS& records, u32 symbols) {
    const std::vector<u8> data = TreeData(root, records);
    MEMHANDLE block = Block(data);
    const u16 status = HufLoadTree(block, Header(symbols, static_cast<u32>(data.size())).data());
    // The source goes before any decoding, so a later Decode also shows that the loaded tree does
    // not depend on it.
    MemFreeMemory(&block);
    return status;
  }
  // Decodes the bytes into a destination of `words` symbols, with room after it that must
  // stay 0xBEEF; the status, and the symbols written.
  u16 Decode(const std::vector<u8>& stream, u32 words, u32 symbols, std::vector<u16>* out) {
    // The 0xEF fill makes each unwritten symbol read as 0xEFEF, which is stripped from the end
    // below; what remains is what the decoder wrote, even when it failed.
    MEMHANDLE source = Block(stream), destination = Block(std::vector<u8>(2 * words, 0xEF));
    const u16 status = HufDecodeBlock(source, destination, Header(symbols, 2 * words).data());
    void* p = nullptr;
    MemGetPointerFromID(destination, &p);
    out->assign(static_cast<u16*>(p), static_cast<u16*>(p) + words);
    while (!out->empty() && out->back() == 0xEFEF) out->pop_back();
    MemFreeMemory(&source);
    MemFreeMemory(&destination);
    return status;
  }
};

TEST_F(HuffmanTest, DecodesMostSignificantBitFirstUntilTheEndCodeOrAFullDestination) {
  ASSERT_EQ(Load(4, kThreeSymbols, 3), 0);
  // A full destination ends with status 0 although no end code was met. In the lone 0xCB, 110 0 10
  // gives 2, 0, 1 and the last bits 11 stop inside the tree: an error, but the three symbols stay
  // written.
  const struct {
    const char* what;
    std::vector<u8> stream;
    u32 words, symbols;
    u16 status;
    std::vector<u16> decoded;
  } cases[] = {
      // 110 0 10 110 111, then padding.
      {"whole stream", {0xCB, 0x70}, 8, 3, 0, {2, 0, 1, 2}},
      {"end code first", {0xE0}, 8, 3, 0, {}},
      {"destination full", {0xCB, 0x70}, 2, 3, 0, {2, 0}},
      {"stream runs out", {0xCB}, 8, 3, EC_DECRUSHER, {2, 0, 1}},
      {"a frame's N that is not the tree's", {0xCB, 0x70}, 8, 4, EC_DECRUSHER, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u16> decoded;
    EXPECT_EQ(Decode(c.stream, c.words, c.symbols, &decoded), c.status);
    EXPECT_EQ(decoded, c.decoded);
  }
}

TEST_F(HuffmanTest, WithoutATreeNothingIsDecoded) {
  std::vector<u16> decoded;
  EXPECT_EQ(Decode({0xCB, 0x70}, 8, 3, &decoded), EC_HUFF_NO_NODE_TABLE);
  EXPECT_EQ(decoded, std::vector<u16>{});
  ASSERT_EQ(Load(4, kThreeSymbols, 3), 0);
  // Freeing must lead back to the same state as never having loaded a tree, with no MID_HUFF block
  // left.
  HufFreeTree();
  EXPECT_EQ(Decode({0xCB, 0x70}, 8, 3, &decoded), EC_HUFF_NO_NODE_TABLE);
  EXPECT_EQ(decoded, std::vector<u16>{});
  EXPECT_EQ(MemCountBlocks(MID_HUFF), 0);
}

TEST_F(HuffmanTest, ASecondTreeReplacesTheFirst) {
  ASSERT_EQ(Load(4, kThreeSymbols, 3), 0);
  // Symbols 0 and 1 with end code 2: 0 = "1", 1 = "01", end = "00".
  ASSERT_EQ(Load(3, {{0, 0}, {0, 0}, {0, 0}, {4, 0}, {2, 1}, {0, 0}}, 2), 0);
  // One block, not two: the second load released the first tree without a call to HufFreeTree.
  EXPECT_EQ(MemCountBlocks(MID_HUFF), 1);
  EXPECT_EQ(HufGetSymbolCount(), 2u);
  std::vector<u16> decoded;
  EXPECT_EQ(Decode({0xA0}, 8, 2, &decoded), 0);  // 1 01 00
  EXPECT_EQ(decoded, (std::vector<u16>{0, 1}));
}

TEST_F(HuffmanTest, DamagedTreesAreRefusedAndLeaveNoTree) {
  RECORDS child_beyond = kThreeSymbols, child_negative = kThreeSymbols;
  child_beyond[5][1] = 8;  // 2N + 2
  // As a signed number this is -1, which would pass a check against the upper bound alone.
  child_negative[6][0] = 0xFFFFFFFF;
  // Each row aims at one check. For N of 2^31, 2N + 2 wraps to 2 in 32 bits, so a size computed
  // that way would look small enough. With N = 3 the table has 8 records, making 8 the first index
  // outside it.
  const struct {
    const char* what;
    u32 root;
    RECORDS records;
    u32 symbols;
  } cases[] = {
      {"no symbols", 0, {{0, 0}, {0, 0}}, 0},
      {"N of 2^31", 4, kThreeSymbols, 0x80000000u},
      {"N above 65536", 4, kThreeSymbols, 65537},
      {"data a record short", 4, RECORDS(kThreeSymbols.begin(), kThreeSymbols.end() - 1), 3},
      {"root beyond the table", 8, kThreeSymbols, 3},
      {"child beyond the table", 4, child_beyond, 3},
      {"child of a negative index", 4, child_negative, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A good tree is loaded before each damaged one, so the zero counts below show that a refusal
    // also drops the tree held before.
    ASSERT_EQ(Load(4, kThreeSymbols, 3), 0);
    EXPECT_EQ(Load(c.root, c.records, c.symbols), EC_DECRUSHER);
    EXPECT_EQ(MemCountBlocks(MID_HUFF), 0);
    EXPECT_EQ(HufGetSymbolCount(), 0u);
  }
  // The largest tree symbols of 16 bits allow.
  EXPECT_EQ(Load(65537, RECORDS(2 * 65536 + 2, {0, 1}), 65536), 0);
}

TEST_F(HuffmanTest, ATreeWithoutMemoryIsFatal) {
  const std::vector<u8> data = TreeData(4, kThreeSymbols);
  MEMHANDLE block = Block(data);
  const std::vector<u8> header = Header(3, static_cast<u32>(data.size()));
  // Only allocation is refused; realloc and free stay real.
  const MEM_HEAP refusing = {[](size_t) -> void* { return nullptr; }, realloc, free};
  // The heap is swapped inside the call, after the source block and header exist, so the refusal
  // hits the loader's own allocation.
  EXPECT_EQ(FatalText([&] {
              MemSetHeap(&refusing);
              HufLoadTree(block, header.data());
            }),
            "Error allocating nodes array\r\n");
  // Takes the refusing heap, a local of this test, out of use before it goes out of scope.
  MemSetHeap(nullptr);
  EXPECT_EQ(MemCountBlocks(MID_HUFF), 0);
}
}  // namespace
