#pragma once
// A board's Ed25519 key pair, and the signatures of its packets (libsodium).

#include <string>
#include <string_view>

// Makes a key pair and writes the secret key to PATH, readable by its owner alone, never
// over an existing file. Gives the public key (64 hex digits), or nothing with FAULT told.
std::string MAKEKEY(const std::string& PATH, std::string& FAULT);
// The secret key of the file PATH; nothing with FAULT told when it cannot be read.
std::string READKEY(const std::string& PATH, std::string& FAULT);
// The public key of a secret key, in hex.
std::string PUBLICKEY(const std::string& SECRET);
// The signature of BODY, 128 hex digits.
std::string SIGN(std::string_view BODY, const std::string& SECRET);
// BODY was signed with the secret key of PUBLIC (hex).
bool VERIFY(std::string_view BODY, const std::string& SIGNATURE, const std::string& PUBLIC);
