/*
 * Encrypts or decrypts a whole buffer in one call, both directions going through Run with a flag
 * that picks the way. Run checks the sizes, takes the cipher shared by the process, makes a
 * context of its own for the call, then feeds the data through one update and one final step. A
 * failure returns false with a message in error.
 */
#include "engine/io/des_cbc.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>

namespace eng::DesCbc {
namespace {

// Fetched once and kept for the life of the process (as are the providers).
EVP_CIPHER* Cipher() {
    // The static runs this lambda once, even when several threads arrive together. A null result
    // is kept as well, so a failed fetch is not tried again.
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading any provider by name stops OpenSSL from loading "default" by itself, so it has
        // to be named too.
        OSSL_PROVIDER_load(nullptr, "default");
        EVP_CIPHER* c = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
        ERR_clear_error();
        return c;
    }();
    return cipher;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

std::string OpenSslError(const char* what) {
    std::string msg = what;
    unsigned long code = ERR_get_error();
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        msg += ": ";
        msg += buf;
    }
    ERR_clear_error();
    return msg;
}

bool Run(bool encrypt, std::span<const std::uint8_t> in, std::span<const std::uint8_t> key,
         std::span<const std::uint8_t> iv, std::vector<std::uint8_t>& out, std::string& error) {
    if (key.size() != kKeySize || iv.size() != kKeySize) {
        error = "DES key and IV must be 8 bytes";
        return false;
    }
    EVP_CIPHER* cipher = Cipher();
    if (!cipher) {
        error = "DES-CBC is not available (OpenSSL legacy provider missing)";
        return false;
    }
    if (!encrypt && (in.empty() || in.size() % kBlockSize != 0)) {
        error = "ciphertext length is not a positive multiple of 8";
        return false;
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
        error = OpenSslError("cipher set-up failed");
        return false;
    }
    // Padding can add up to a block: 16 plain bytes get room for 24, update writes 16 and the
    // final step 8.
    out.resize(in.size() + kBlockSize);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, in.data(), static_cast<int>(in.size())) != 1) {
        error = OpenSslError("cipher failed");
        out.clear();
        return false;
    }
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) {
        error = encrypt ? OpenSslError("cipher failed")
                        : (ERR_clear_error(), std::string("bad padding (wrong pass phrase or damaged data)"));
        // Update may already have written decrypted blocks, so they are dropped.
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(n1) + static_cast<std::size_t>(n2));
    return true;
}

}  // namespace

bool Encrypt(std::span<const std::uint8_t> plain, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
             std::vector<std::uint8_t>& out, std::string& error) {
    return Run(true, plain, key, iv, out, error);
}

bool Decrypt(std::span<const std::uint8_t> cipher, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
             std::vector<std::uint8_t>& out, std::string& error) {
    return Run(false, cipher, key, iv, out, error);
}

bool Available() { return Cipher() != nullptr; }

}  // namespace eng::DesCbc
