#pragma once

// A command telegram on the line: the synchronisation character, then the
// command character. Plain C++, so that the telegram sender shares it.
inline constexpr char kSyncCharacter = 0x16; // SYN
