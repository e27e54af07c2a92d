// SPDX-License-Identifier: MIT
#include "app/display_probes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>

#include <unistd.h>

#ifdef OSAGO_HAVE_XCB
#include <X11/X.h>
#include <X11/Xauth.h>

#include <xcb/xcb.h>
#endif

namespace {

using State = SocketProbe::State;

// Accepts one to nine decimal digits, with no sign or blank; on failure `number` keeps its old
// value. Nine digits stop at 999999999, which fits an int, so atoi cannot overflow.
bool ReadNumber(std::string_view text, int& number)
{
    if (text.empty() || text.size() > 9
        || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    number = std::atoi(std::string(text).c_str());
    return true;
}

// Any byte at all proves that the server is alive, so the content is not looked at; an empty reply
// leaves the question open.
State AnyAnswer(std::string_view reply)
{
    return reply.empty() ? State::Asking : State::Yes;
}

#ifdef OSAGO_HAVE_XCB
// The caller must have checked that `at + 1` is inside `bytes`. The bytes 0x34 0x12 give 0x1234;
// the casts to unsigned char keep a byte of 0x80 or more from being sign-extended over the other
// half.
std::uint16_t Card16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at])
                                      | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

void PutCard16(std::string& bytes, std::size_t value)
{
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8 & 0xff);
}

// X pads each variable part to a multiple of four: 18 bytes get 2 zeros. The outer % 4 makes a
// part of 16 bytes get none instead of four.
void PutPadded(std::string& bytes, std::string_view part)
{
    bytes += part;
    bytes.append((4 - part.size() % 4) % 4, '\0');
}

bool IsLoopback(std::string_view host)
{
    in_addr v4{};
    in6_addr v6{};
    const std::string text(host);
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return ntohl(v4.s_addr) == INADDR_LOOPBACK;
    return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// The whole set-up reply is read before judging, so the server is done with it.
State JudgeXSetup(std::string_view reply, int screen)
{
    // The first 8 bytes hold the verdict and, at offset 6, the length of the rest in units of four
    // bytes; a length of 10 means 8 + 40 = 48 bytes in all.
    if (reply.size() < 8)
        return State::Asking;
    const std::size_t length = 8 + 4 * std::size_t{Card16(reply, 6)};
    if (reply.size() < length)
        return State::Asking;
    constexpr std::size_t screenCount = 28;  // in the reply of an accepted connection
    // The first byte is 1 only for an accepted connection. The length test also keeps the read of
    // byte 28 inside the reply.
    if (reply[0] != 1 || length <= screenCount)
        return State::No;
    // Screens count from 0, so a server with one screen has screen 0 and a request for screen 1
    // gets No.
    return screen < static_cast<unsigned char>(reply[screenCount]) ? State::Yes : State::No;
}

struct XAuthorisation {
    bool known = true;  // false: a kind only libxcb computes
    std::string name, data;
};

// The entry of the authority file libxcb would choose: for a local
// connection (a Unix socket or the loopback) the one of this host's name,
// else the one of the server's address.
XAuthorisation XAuthorisationFor(const XDisplayName& name, bool local)
{
    char hostName[256] = {};
    in_addr v4{};
    in6_addr v6{};
    unsigned short family = FamilyLocal;
    const char* address = hostName;
    std::size_t length = 0;
    if (local) {
        if (gethostname(hostName, sizeof hostName - 1) != 0)
            return {};
        // The last byte of the buffer is never handed to gethostname, so the name is terminated
        // even if it was cut short.
        length = std::strlen(hostName);
    } else if (inet_pton(AF_INET, name.host.c_str(), &v4) == 1) {
        family = FamilyInternet;
        address = reinterpret_cast<const char*>(&v4);
        length = sizeof v4;
    } else if (inet_pton(AF_INET6, name.host.c_str(), &v6) == 1) {
        family = FamilyInternet6;
        address = reinterpret_cast<const char*>(&v6);
        length = sizeof v6;
    }
    const std::string display = std::to_string(name.display);
    // XDM-AUTHORIZATION-1 is listed although it cannot be computed here: if it is the entry found,
    // `known` becomes false and XDisplayProbe leaves the display to libxcb.
    const char* kinds[] = {"XDM-AUTHORIZATION-1", "MIT-MAGIC-COOKIE-1"};
    int kindLengths[] = {19, 18};
    Xauth* entry = XauGetBestAuthByAddr(family, static_cast<unsigned short>(length), address,
                                        static_cast<unsigned short>(display.size()),
                                        display.c_str(), 2, const_cast<char**>(kinds), kindLengths);
    // Without an entry the request goes out with an empty name and empty data, and the server
    // decides whether that is enough.
    if (!entry)
        return {};
    XAuthorisation result;
    // The fields of the entry are counted bytes, and the cookie may contain zeros, so both are
    // copied by length, before the entry is freed.
    result.name.assign(entry->name, entry->name_length);
    result.data.assign(entry->data, entry->data_length);
    result.known = result.name == kinds[1];
    XauDisposeAuth(entry);
    return result;
}

// The fixed part is 12 bytes. With MIT-MAGIC-COOKIE-1 and a 16-byte cookie the request is 12 + 20
// + 16 = 48 bytes. The length fields carry the sizes before padding, 18 and 16.
std::string XSetupRequest(const XAuthorisation& authorisation)
{
    std::string request = "l";  // little-endian, the order the reply is read in
    request += '\0';
    PutCard16(request, 11);  // protocol 11.0
    PutCard16(request, 0);
    PutCard16(request, authorisation.name.size());
    PutCard16(request, authorisation.data.size());
    PutCard16(request, 0);
    PutPadded(request, authorisation.name);
    PutPadded(request, authorisation.data);
    return request;
}

// libxcb's order: the abstract socket, the socket file, and for a bare
// ":N" TCP on this host last.
std::vector<SocketAddress> XAddresses(const XDisplayName& name)
{
    // Display N listens on TCP port 6000 + N, so display 10 is port 6010.
    const int port = 6000 + name.display;
    const bool unixSocket = name.protocol == "unix" || name.host.empty() || name.host == "unix";
    if (!unixSocket)
        return {TcpAddress(name.host == "localhost" ? "127.0.0.1" : name.host, port),
                TcpAddress(name.host == "localhost" ? "::1" : "", port)};
    const std::string file = "/tmp/.X11-unix/X" + std::to_string(name.display);
    std::vector<SocketAddress> addresses{UnixAddress(file, true), UnixAddress(file)};
    if (name.protocol.empty() && name.host.empty()) {
        addresses.push_back(TcpAddress("127.0.0.1", port));
        addresses.push_back(TcpAddress("::1", port));
    }
    return addresses;
}

#endif

// True where every address can be built without a name lookup and the protocol is one that
// XAddresses handles; otherwise the caller has to leave the name to libxcb.
bool AskableInProcess(const XDisplayName& name)
{
    if (!name.protocol.empty() && name.protocol != "unix" && name.protocol != "tcp"
        && name.protocol != "inet" && name.protocol != "inet6")
        return false;
    if (name.host.empty() || name.host == "unix" || name.host == "localhost")
        return true;
    // The port does not matter here; a nonzero length only tells that the host was readable as a
    // literal address.
    return TcpAddress(name.host, 6000).length != 0;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A D-Bus address value, whose bytes may be written %XX.
std::string Unescaped(std::string_view value)
{
    std::string result;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A '%' without two hexadecimal digits after it is kept as it stands; "%2f" becomes "/".
        if (value[i] == '%' && i + 2 < value.size() && HexDigit(value[i + 1]) >= 0
            && HexDigit(value[i + 2]) >= 0) {
            result += static_cast<char>(HexDigit(value[i + 1]) * 16 + HexDigit(value[i + 2]));
            i += 2;
        } else {
            result += value[i];
        }
    }
    return result;
}

// Gives the value of the first pair with this key, or an empty string. For
// "unix:path=/run/bus,guid=ab" the key "path" gives "/run/bus". Pairs are split before unescaping,
// so an escaped comma stays within its value.
std::string BusKey(std::string_view entry, std::string_view key)
{
    std::string_view rest = entry.substr(entry.find(':') + 1);
    while (!rest.empty()) {
        const std::string_view pair = rest.substr(0, rest.find(','));
        // The last pair has no comma after it, so the step is capped at what is left.
        rest.remove_prefix(std::min(rest.size(), pair.size() + 1));
        if (pair.substr(0, pair.find('=')) == key && pair.find('=') != std::string_view::npos)
            return Unescaped(pair.substr(pair.find('=') + 1));
    }
    return "";
}

// The sockets of one entry of a bus address; false where the entry is of a
// kind that cannot be reached without something that may block.
bool AddBusAddresses(std::string_view entry, std::vector<SocketAddress>& addresses)
{
    const std::string_view transport = entry.substr(0, entry.find(':'));
    if (transport == "unix") {
        const std::string path = BusKey(entry, "path"), abstract = BusKey(entry, "abstract");
        if (path.empty() && abstract.empty())
            return false;
        // Where an entry has both keys, the path wins.
        addresses.push_back(path.empty() ? UnixAddress(abstract, true) : UnixAddress(path));
        return true;
    }
    if (transport != "tcp")
        return false;
    const std::string host = BusKey(entry, "host");
    int port = 0;
    if (!ReadNumber(BusKey(entry, "port"), port))
        return false;
    if (host.empty() || host == "localhost") {
        addresses.push_back(TcpAddress("127.0.0.1", port));
        addresses.push_back(TcpAddress("::1", port));
        return true;
    }
    addresses.push_back(TcpAddress(host, port));
    // An address that could not be built is already in the list at this point; that does no harm,
    // as BusProbe drops the whole list on false.
    return addresses.back().length != 0;
}

}  // namespace

// "tcp/[::1]:0.1" gives protocol "tcp", host "::1", display 0 and screen 1. The display number is
// required; a missing screen stays 0, but a dot with no digits after it refuses the name.
std::optional<XDisplayName> ParseXDisplayName(std::string_view name)
{
    XDisplayName result;
    if (name.empty() || name.front() == '/')
        return std::nullopt;
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        result.protocol = name.substr(0, slash);
        name.remove_prefix(slash + 1);
    }
    // The last colon is the one before the display number, since an IPv6 host has colons of its
    // own: "::1:0" is host "::1", display 0.
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    result.host = name.substr(0, colon);
    std::string_view number = name.substr(colon + 1);
    const std::size_t dot = number.find('.');
    if (dot != std::string_view::npos && !ReadNumber(number.substr(dot + 1), result.screen))
        return std::nullopt;
    if (!ReadNumber(number.substr(0, dot), result.display))
        return std::nullopt;
    if (result.host.size() > 2 && result.host.front() == '[' && result.host.back() == ']')
        result.host = result.host.substr(1, result.host.size() - 2);
    return result;
}

// The result has three forms: a probe without addresses for a malformed name, null for a name that
// must go to XDisplayOpens, and otherwise a probe that sends the set-up request and judges the
// reply.
std::unique_ptr<SocketProbe> XDisplayProbe(const std::string& text)
{
    if (!text.empty() && text.front() == '/')
        return nullptr;  // a socket path, which libxcb reads itself
    const std::optional<XDisplayName> name = ParseXDisplayName(text);
    if (!name)
        return std::make_unique<SocketProbe>(std::vector<SocketAddress>{}, nullptr, nullptr);
    if (!AskableInProcess(*name))
        return nullptr;
#ifdef OSAGO_HAVE_XCB
    // This picks the authority entry: by host name for a local connection, by address for the
    // others.
    const bool local = name->host.empty() || name->host == "unix" || name->host == "localhost"
        || name->protocol == "unix" || IsLoopback(name->host);
    const XAuthorisation authorisation = XAuthorisationFor(*name, local);
    if (!authorisation.known)
        return nullptr;
    const std::string request = XSetupRequest(authorisation);
    const int screen = name->screen;
    // The callbacks hold copies of the request and the screen number, as the probe outlives this
    // call.
    return std::make_unique<SocketProbe>(
        XAddresses(*name), [request](const SocketAddress&) { return request; },
        [screen](std::string_view reply) { return JudgeXSetup(reply, screen); });
#else
    return nullptr;
#endif
}

// wl_display.sync (object 1, request 0, 12 bytes, new callback object 2): a
// compositor that takes the connection answers it with the callback's done.
std::unique_ptr<SocketProbe> WaylandProbe(const std::string& path)
{
    // The second word packs the message size in its upper half and the request number in its lower
    // half. The words go out in the host's byte order, as Wayland expects on its local socket.
    const std::uint32_t sync[3] = {1, 12u << 16, 2};
    const std::string request(reinterpret_cast<const char*>(sync), sizeof sync);
    return std::make_unique<SocketProbe>(
        std::vector<SocketAddress>{UnixAddress(path)},
        [request](const SocketAddress&) { return request; }, AnyAnswer);
}

// A bus answers an AUTH without a mechanism with the list of those it takes.
std::unique_ptr<SocketProbe> BusProbe(const std::string& address)
{
    std::vector<SocketAddress> addresses;
    std::string_view rest = address;
    while (!rest.empty()) {
        const std::string_view entry = rest.substr(0, rest.find(';'));
        rest.remove_prefix(std::min(rest.size(), entry.size() + 1));
        // One entry that cannot be asked in process gives up the whole address, even if others
        // could be asked.
        if (!entry.empty() && !AddBusAddresses(entry, addresses))
            return nullptr;
    }
    if (addresses.empty())
        return nullptr;
    // The length 7 is spelled out because the leading zero byte, which D-Bus wants before any
    // command, would otherwise end the string at once.
    return std::make_unique<SocketProbe>(
        std::move(addresses), [](const SocketAddress&) { return std::string("\0AUTH\r\n", 7); },
        AnyAnswer);
}

// libxcb, which Qt's X platform itself connects with: the same parsing of the
// name, the same transports and the same authorisation, so what opens here
// opens for Qt. Qt gives up where the screen is not there.
bool XDisplayOpens(const std::string& name)
{
#ifdef OSAGO_HAVE_XCB
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
    // The error test comes first: a failed connection has no set-up data to count screens in.
    const bool open = xcb_connection_has_error(connection) == 0 && screen >= 0
        && screen < xcb_setup_roots_length(xcb_get_setup(connection));
    // xcb_connect returns an object even when it fails, so it is released on both paths.
    xcb_disconnect(connection);
    return open;
#else
    return !name.empty();  // the rest is left to Qt
#endif
}

std::vector<std::string> QtPlatformKeys(const std::string& pluginPath)
{
    const QChar separator = QDir::listSeparator();
    QStringList folders;
    // This path is one folder that holds the plugins directly: it is not split and gets no
    // "/platforms", unlike the roots below.
    if (!pluginPath.empty())
        folders << QString::fromLocal8Bit(pluginPath);
    QStringList roots = qEnvironmentVariable("QT_PLUGIN_PATH").split(separator, Qt::SkipEmptyParts);
    // The program's folder is found through /proc because no application object exists yet to ask.
    roots << QLibraryInfo::path(QLibraryInfo::PluginsPath)
          << QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    for (const QString& root : roots)
        folders << root + QStringLiteral("/platforms");
    std::vector<std::string> keys;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            // Reading the metadata does not load the plugin's code; a file that is not a plugin
            // yields no keys.
            const QJsonObject data = QPluginLoader(dir.filePath(file))
                                         .metaData()
                                         .value(QStringLiteral("MetaData"))
                                         .toObject();
            for (const QJsonValue& key : data.value(QStringLiteral("Keys")).toArray())
                keys.push_back(key.toString().toLower().toStdString());
        }
    }
    // unique drops only neighbours, so the sort must come first; the same plugin may turn up in
    // several folders.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}
