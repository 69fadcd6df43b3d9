// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fixtures.h"

#include <fstream>
#include <random>

#include "model/global_parameters.h"

namespace quillon::test {

namespace {
// Fills byte i with (i*37 + seed*11 + 128) & 0xFF, then writes the name over its part of the
// record. Because 37 is odd, any 256 consecutive positions take all 256 values. With seed 0, bytes
// 0, 1 and 2 are 128, 165 and 202, and seed 1 shifts every byte by 11.
template <std::size_t N> std::array<Byte, N> sampleRecord(int seed, const char* prefix) {
    std::array<Byte, N> r{};
    for (std::size_t i = 0; i < N; ++i)
        r[i] = static_cast<Byte>((i * 37 + static_cast<std::size_t>(seed) * 11 + 128) & 0xFF);
    setRecordName(r, prefix + std::to_string(seed));
    return r;
}
} // namespace

ProgramRecord sampleProgram(int seed) {
    return sampleRecord<kProgramSize>(seed, "Prog ");
}
CombiRecord sampleCombi(int seed) {
    return sampleRecord<kCombiSize>(seed, "Combi ");
}

ProgramBank sampleProgramBank(int bank) {
    ProgramBank b;
    for (std::size_t i = 0; i < kBankSize; ++i)
        b[i] = sampleProgram(bank * 100 + static_cast<int>(i));
    return b;
}

CombiBank sampleCombiBank(int bank) {
    CombiBank b;
    for (std::size_t i = 0; i < kBankSize; ++i)
        b[i] = sampleCombi(bank * 100 + static_cast<int>(i));
    return b;
}

// Held as the instrument holds it, so that it passes through every reader unchanged.
GlobalBlock sampleGlobal() {
    GlobalBlock g = sampleRecord<kGlobalSize>(3, "G");
    toInstrumentForm(g);
    return g;
}

DrumKitTable sampleDrums() {
    DrumKitTable t;
    for (std::size_t i = 0; i < t.size(); ++i)
        for (std::size_t k = 0; k < kDrumEntrySize; ++k)
            t[i][k] = static_cast<Byte>((i * 7 + k * 29) & 0xFF);
    return t;
}

void fillModel(DataModel& model) {
    // Fills banks 0-3 of programs and combinations, each from its own bank index, so the banks
    // differ from one another.
    for (int b = 0; b < 4; ++b) {
        model.programs[static_cast<std::size_t>(b)] = sampleProgramBank(b);
        model.combis[static_cast<std::size_t>(b)] = sampleCombiBank(b);
    }
    model.global = sampleGlobal();
    model.drums = sampleDrums();
}

TempFolder::TempFolder() {
    std::random_device rd;
    m_path = std::filesystem::temp_directory_path() /
             ("quillon-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal through ec instead of throwing, so the
    // destructor never throws for a folder it cannot remove.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void writeBytes(const std::filesystem::path& path, ByteView bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads to end of stream in binary mode; a file that cannot be opened yields empty bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string fileText(const std::filesystem::path& path) {
    const Bytes b = readBytes(path);
    return std::string(b.begin(), b.end());
}

} // namespace quillon::test
