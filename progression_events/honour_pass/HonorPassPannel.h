#pragma once
// HonorPassPannel: the honour pass's dialog. Until the pass is built, opening it is recorded and nothing
// is shown.

#include <vector>

/// The honour-pass dialog.
class HonorPassPannel {
public:
    HonorPassPannel() = delete;

    /// Opens the dialog; with checkNext it is part of the home dialog queue.
    static void ShowView(bool checkNext) { s_Opened.push_back(checkNext); }
    /// The checkNext of every opening in this run, in order.
    static const std::vector<bool>& Openings() { return s_Opened; }
    /// Forgets the openings (a new run).
    static void Clear() { s_Opened.clear(); }

private:
    static inline std::vector<bool> s_Opened;
};
