/*
 * Shows a task's progress as a one-line bar on stderr, rewritten in place after a carriage return,
 * and only when stderr is a terminal. Redraws are limited to one per 200 ms after the first, and
 * the destructor leaves the final state on its own line.
 */
#include "terminal_progress.h"

#include "interrupt.h"

#include <cstdio>
#include <unistd.h>

TerminalProgress::TerminalProgress(const QString &title)
    : m_title(title)
    , m_enabled(isatty(STDERR_FILENO) == 1)
{
    m_sinceDraw.start();
}

TerminalProgress::~TerminalProgress()
{
    if (m_drawn) {
        draw();
        std::fputc('\n', stderr);
    }
}

void TerminalProgress::setProgress(qint64 position, qint64 maximum)
{
    m_position = position;
    m_maximum = maximum;
    if (m_enabled && (!m_drawn || m_sinceDraw.elapsed() >= 200))
        draw();
}

void TerminalProgress::draw()
{
    if (!m_enabled)
        return;
    const int width = 30;
    // Position 50 of 200 fills 50*30/200 = 7 cells. qMin caps a position past the maximum at 30,
    // and a maximum of zero or less draws an empty bar.
    const int filled = m_maximum > 0 ? int(qMin<qint64>(width, m_position * width / m_maximum)) : 0;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(width - filled, '-');
    std::fprintf(stderr, "\r%s [%s] %lld", m_title.toLocal8Bit().constData(), bar.constData(),
                 static_cast<long long>(m_position));
    std::fflush(stderr);
    m_drawn = true;
    m_sinceDraw.restart();
}

bool TerminalProgress::isCancelled() const
{
    return Interrupted();
}
