#pragma once

#include "Telegram.h"

#include <chrono>
#include <string>
#include <vector>

// One step of a sender script: a run of identical telegrams, or a silence.
struct Step {
    enum class Kind { Telegrams, Pause };
    Kind kind = Kind::Telegrams;
    char command = 0; // Telegrams: the character sent behind each SYN
    int count = 0;    // Telegrams: how many, back to back
    std::chrono::milliseconds pause{0};

    static Step telegrams(char command, int count) { return {Kind::Telegrams, command, count, {}}; }
    static Step silence(std::chrono::milliseconds ms) { return {Kind::Pause, 0, 0, ms}; }
    bool operator==(const Step&) const = default;
};

struct Script {
    std::vector<Step> steps; // empty when the script could not be read
    std::string error;       // why not, naming the word; empty when read
};

// Reads the script words: "C" is one telegram (SYN, C), "C*N" is N telegrams,
// "NNNms" a pause of NNN milliseconds. Counts and pauses are positive.
Script parseScript(const std::vector<std::string>& words);
