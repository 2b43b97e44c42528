/*
 * Builds the program's folder and file paths from environment variables with fixed fallbacks. The
 * environment is read anew on each call, so a changed variable takes effect at once. The private
 * temporary, data and settings folders are created when their path is asked for; the temporary and
 * documents folders are only named.
 */
#include "platform/Paths.h"
#include "platform/HostFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

namespace {
CString EnvOr(const char* name, const CString& fallback)
{
    const CString value = GetEnvironmentValue(name);
    return value.IsEmpty() ? fallback : value;
}

CString WithSlash(CString path)
{
    if (path.IsEmpty() || path[path.GetLength() - 1] != '/')
        path += '/';
    return path;
}

CString Home()
{
    return EnvOr("HOME", "/tmp");
}
} // namespace

bool MakeSureDirectoryPathExists(const char* path)
{
    std::string p = path ? path : "";
    if (p.empty())
        return false;
    // Makes each parent before its child: "/a/b" tries "/a", then "/a/b". Starting at 1 keeps a
    // leading '/' from giving an empty part.
    for (std::size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            if (!CreateOneFolder(part.c_str(), 0700))
                return false;
        }
    }
    return IsFolderPath(p.c_str());
}

unsigned CurrentUserId()
{
    return unsigned(::getuid());
}

CString AbsolutePath(const char* path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // The folding works on the text alone and follows no links, so "/a/link/../b" becomes "/a/b"
    // wherever the link leads.
    return error ? CString(path) : CString(full.lexically_normal().string());
}

CString GetTempFolder()
{
    return WithSlash(EnvOr("KES_TEMP_DIR", EnvOr("TMPDIR", "/tmp")));
}

CString GetPrivateTempFolderName()
{
    CString folder;
    folder.Format("%skesmo-%u/", GetTempFolder().GetString(), unsigned(::getuid()));
    return folder;
}

CString GetPrivateTempFolder(CString* why)
{
    const auto refuse = [why](const char* reason) {
        if (why)
            *why = reason;
        return CString();
    };
    CString folder = GetPrivateTempFolderName();
    // The closing '/' must go before lstat, which would otherwise follow a link of that name and
    // miss it.
    folder = folder.Left(folder.GetLength() - 1);
    // A folder already there is no failure yet; the checks below decide whether it can be used.
    if (::mkdir(folder, 0700) != 0 && errno != EEXIST)
        return refuse(std::strerror(errno));
    struct stat st {};
    if (::lstat(folder, &st) != 0)
        return refuse(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return refuse("it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return refuse("it is not a folder");
    if (st.st_uid != ::getuid())
        return refuse("it belongs to another user");
    // Reached only for the user's own folder. Mode 0755 leaves 055 under the mask, so group and
    // others lose their access; 0700 leaves 0 and is not touched.
    if ((st.st_mode & 077) != 0 && ::chmod(folder, 0700) != 0)
        return refuse(std::strerror(errno));
    return WithSlash(folder);
}

CString GetDocumentsFolder()
{
    return WithSlash(EnvOr("KES_DOCUMENTS_DIR", Home() + "/Documents"));
}

CString GetDataFolder()
{
    CString folder = GetDocumentsFolder() + "KESMO/ZQ-731/";
    return MakeSureDirectoryPathExists(folder) ? folder : CString();
}

CString GetIniFilePath()
{
    CString folder = GetDataFolder();
    return folder.IsEmpty() ? CString() : folder + "ZQ-731.ini";
}

CString GetSettingsFilePath()
{
    // KES_CONFIG_DIR is taken as it stands, while "/Kesmo" is added to XDG_CONFIG_HOME or to the
    // .config folder.
    CString config = EnvOr("KES_CONFIG_DIR", EnvOr("XDG_CONFIG_HOME", Home() + "/.config") + "/Kesmo");
    // The result is not looked at: unlike GetIniFilePath, this gives a path even when the folder
    // could not be made.
    MakeSureDirectoryPathExists(config);
    return WithSlash(config) + "ZQ731.ini";
}
