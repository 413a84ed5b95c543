/*
 * Keeps a bar on one terminal line by erasing that line before each redraw; the destructor clears
 * it too, so an early return leaves no half-drawn bar behind.
 */
#include "apps/antdesign/ProgressBar.h"

#include <algorithm>
#include <iostream>
#include <unistd.h>

namespace {

constexpr int BarWidth = 30;

} // namespace

ProgressBar::ProgressBar(std::ostream& err) : m_Err(err), m_Enabled(&err == &std::cerr && isatty(STDERR_FILENO) != 0) {}

ProgressBar::~ProgressBar() { Finish(); }

void ProgressBar::Show(const std::string& label, std::int64_t done, std::int64_t total)
{
    if (!m_Enabled) {
        return;
    }
    // With done 5 of 20 this is 5 * 30 / 20 = 7 marks; a zero total draws an empty bar.
    const std::int64_t filled = total > 0 ? std::clamp<std::int64_t>(done * BarWidth / total, 0, BarWidth) : 0;
    m_Err << "\r\033[K" << label << " [" << std::string(static_cast<std::size_t>(filled), '#')
          << std::string(static_cast<std::size_t>(BarWidth - filled), '.') << "] " << done << "/" << total
          << std::flush;
    m_Drawn = true;
}

void ProgressBar::Finish()
{
    if (m_Drawn) {
        m_Err << "\r\033[K" << std::flush;
    }
    m_Drawn = false;
}
