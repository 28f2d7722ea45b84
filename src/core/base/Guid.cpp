/*
 * Builds GUID text from 128 random bits, unless a live GuidSourceForTests has filled the shared
 * slot that NewGuidText checks first.
 */
#include "core/base/Guid.h"

#include <cstdio>
#include <random>
#include <utility>

namespace kv {
namespace {
std::function<std::string()> &TestSource() {
    static std::function<std::string()> source;
    return source;
}
} // namespace

// Keeps the source it replaces, so nested scopes must end in reverse order.
GuidSourceForTests::GuidSourceForTests(std::function<std::string()> draw)
    : previous_(std::move(TestSource())) {
    TestSource() = std::move(draw);
}

GuidSourceForTests::~GuidSourceForTests() { TestSource() = std::move(previous_); }

std::string NewGuidText() {
    if (TestSource())
        return TestSource()();
    static std::mt19937_64 gen{std::random_device{}()};
    unsigned char b[16];
    for (int i = 0; i < 16; i += 8) {
        unsigned long long r = gen();
        for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    // The high four bits hold the version: 0xAB becomes 0x4B.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    // The high two bits become binary 10: 0xFF becomes 0xBF.
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // The text takes 38 characters and a terminating null.
    char buf[40];
    std::snprintf(buf, sizeof buf,
                  "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return buf;
}
} // namespace kv
