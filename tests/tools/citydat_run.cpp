// SPDX-License-Identifier: MIT
#include "citydat_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace citydat_test {

namespace {

// The exit code of a child that could not take the other user's identity.
constexpr int NoSuchUser = 125;

// The groups go first and the user last, because after setuid gives up root the other two calls
// would be refused. A false result may leave the identity half changed, so callers end the
// process.
bool BecomeUser(int uid)
{
    const auto id = static_cast<uid_t>(uid);
    return setgroups(0, nullptr) == 0 && setgid(id) == 0 && setuid(id) == 0;
}

// 0 when the user `uid` may access `path` for `mode`, 1 when not, NoSuchUser
// when the identity cannot be taken.
int AccessAs(int uid, const QByteArray& path, int mode)
{
    // The change cannot be undone, so a child makes it and sends the answer back as its exit code.
    const pid_t child = fork();
    if (child == 0)
        _exit(!BecomeUser(uid) ? NoSuchUser : access(path.constData(), mode) == 0 ? 0 : 1);
    int status = 0;
    // A failed fork, a failed wait and a child ended by a signal all count as an identity that
    // could not be taken.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return NoSuchUser;
    return WEXITSTATUS(status);
}

}  // namespace

QString CitydatPath()
{
    return QStringLiteral(CITYDAT);
}

Run Citydat(const QStringList& args, const QString& workingDir, int asUser)
{
    support::ProgramInput input;
    input.workingDir = workingDir;
    // A negative `asUser` sets no hook, so the run keeps the caller's identity; 0 is a real user.
    if (asUser >= 0)
        input.inChild = [asUser] {
            if (!BecomeUser(asUser))
                _exit(NoSuchUser);
        };
    return support::RunProgram(CitydatPath(), args, input);
}

QString UnreachableBy(int uid, const QString& path, int mode)
{
    const QString who = "the user " + QString::number(uid);
    const int found = AccessAs(uid, QFile::encodeName(path), mode);
    if (found == 0)
        return QString();
    if (found == NoSuchUser)
        return "cannot take the identity of " + who;
    // The outermost folder it may not enter names the cause best.
    const QStringList parts = QFileInfo(path).absolutePath().split('/', Qt::SkipEmptyParts);
    QString folder;
    // For /a/b/c.dat this tries /a, then /a/b, and stops at the first that refuses.
    for (const QString& part : parts) {
        folder += "/" + part;
        if (AccessAs(uid, QFile::encodeName(folder), X_OK) != 0)
            return who + " cannot enter " + folder + ", which holds " + path;
    }
    return who + " may not use " + path;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QByteArray Kind(const QString& path)
{
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(QFile::encodeName(path).constData(), target, sizeof target);
        // readlink adds no NUL, so the length comes from `n`; a failure gives an empty target.
        return "link to " + QByteArray(target, n > 0 ? static_cast<qsizetype>(n) : 0);
    }
    // In octal a regular file reads "100000" and a folder "40000".
    return QByteArray::number(st.st_mode & S_IFMT, 8);
}

Owner OwnerOf(const QString& path)
{
    // stat follows links, unlike lstat in Kind, so a link reports the file it leads to.
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<int>(st.st_mode & 07777), static_cast<int>(st.st_uid),
            static_cast<int>(st.st_gid)};
}

QStringList Entries(const QString& folder)
{
    QStringList entries;
    // System brings in FIFOs, sockets, devices and dangling links, which the iterator would
    // otherwise leave out.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << QDir(folder).relativeFilePath(path) + " " + QString::fromLatin1(Kind(path));
    }
    // The iterator promises no order, and callers may compare two lists.
    entries.sort();
    return entries;
}

QStringList TemporaryFiles(const QString& folder)
{
    return Entries(folder).filter(".tmp-");
}

bool MakeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte must stay free for the closing NUL, which the zeroed `address` supplies.
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made =
        fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // Closing the descriptor leaves the socket's entry in the folder.
    if (fd >= 0)
        close(fd);
    return made;
}

int Umask()
{
    // The mask can only be read by setting it, so the second call puts it back.
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<int>(mask);
}

}  // namespace citydat_test
