// SPDX-License-Identifier: MIT
#include "support/program_run.h"

#include <QProcess>

namespace support {

ProgramRun RunProgram(const QString& program, const QStringList& args, const ProgramInput& input)
{
    QProcess p;
    if (!input.workingDir.isEmpty())
        p.setWorkingDirectory(input.workingDir);
    if (!input.stdinFile.isEmpty())
        p.setStandardInputFile(input.stdinFile);
    if (input.inChild)
        p.setChildProcessModifier(input.inChild);
    p.start(program, args);
    if (input.stdinFile.isEmpty()) {
        p.write(input.stdinText);
        p.closeWriteChannel();
    }
    ProgramRun r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace support
