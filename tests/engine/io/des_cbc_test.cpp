/*
 * Checks DES in CBC mode in three ways: encrypting and decrypting back at lengths around the block
 * size, refusing unusable input, and comparing with the openssl command on the same plaintext. The
 * functions return false and fill an error text when they fail, and put their result in an output
 * vector. The tests pass the same eight bytes as key and as initialisation vector.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/des_cbc.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes exactly eight bytes and leaves out the terminator, so k must point to at least eight
// readable characters.
Bytes Key(const char* k) { return Bytes(k, k + 8); }

TEST(DesCbc, CiphertextIsPaddedToTheNextBlockAndDecryptsBack) {
    ASSERT_TRUE(eng::DesCbc::Available());
    const Bytes key = Key("12345678");
    for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 41u, 77u}) {
        Bytes plain(n);
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37);
        Bytes cipher, back;
        std::string error;
        ASSERT_TRUE(eng::DesCbc::Encrypt(plain, key, key, cipher, error)) << error;
        // Padding is added even when the text already fills its last block: 7 bytes give 8, but 8
        // bytes give 16 and none give 8.
        EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
        ASSERT_TRUE(eng::DesCbc::Decrypt(cipher, key, key, back, error)) << error;
        EXPECT_EQ(back, plain);
    }
}

TEST(DesCbc, RejectsBadLengthsKeysAndPadding) {
    const Bytes key = Key("12345678");
    Bytes out;
    std::string error;
    EXPECT_FALSE(eng::DesCbc::Decrypt(Bytes{}, key, key, out, error));
    EXPECT_FALSE(eng::DesCbc::Decrypt(Bytes(15, 1), key, key, out, error));
    EXPECT_FALSE(eng::DesCbc::Encrypt(Bytes(3), Bytes(7), key, out, error));
    Bytes cipher;
    ASSERT_TRUE(eng::DesCbc::Encrypt(Bytes(20, 'a'), key, key, cipher, error));
    // A wrong key shows up here through the padding: the last block decrypts to bytes that do not
    // end in a valid pad.
    EXPECT_FALSE(eng::DesCbc::Decrypt(cipher, Key("87654321"), Key("87654321"), out, error));
    EXPECT_FALSE(error.empty());
}

// The openssl command line is an outside referee of the cipher set-up.
TEST(DesCbc, MatchesTheOpensslCommandLine) {
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
    auto dir = std::filesystem::temp_directory_path() / ("ba-des-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Bytes key = Key("MorloKey");
    Bytes plain;
    for (int i = 0; i < 77; ++i) plain.push_back(static_cast<std::uint8_t>(i * 11 + 3));
    {
        // The inner scope closes the stream, so the bytes are on file before openssl opens it.
        std::ofstream f(dir / "plain", std::ios::binary);
        f.write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
    }
    // The two hex strings spell the bytes of key above, so a change to one needs the same change
    // to the other.
    std::string cmd =
        "openssl enc -des-cbc -K 4d6f726c6f4b6579 -iv 4d6f726c6f4b6579 -provider legacy -provider default -in " +
        (dir / "plain").string() + " -out " + (dir / "cipher").string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(dir / "cipher", std::ios::binary);
    Bytes theirs((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Bytes ours;
    std::string error;
    ASSERT_TRUE(eng::DesCbc::Encrypt(plain, key, key, ours, error));
    EXPECT_EQ(ours, theirs);
    std::filesystem::remove_all(dir);
}

}  // namespace
