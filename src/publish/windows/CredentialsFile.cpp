/*
 * Reads the credentials file through a Win32 handle, after checking that it is a disk file, that
 * its access list lets no other account read it, and that it is small enough. otherReader walks
 * that list, with ourUser telling which account is our own and accountOf naming the one found. The
 * first check that fails gives the phrase returned instead of the bytes.
 */
#include "CredentialsFile.h"

#include <QCoreApplication>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <memory>

namespace {

QString tr(const char* text)
{
    // The POSIX file uses the same context, so phrases common to both share one translation.
    return QCoreApplication::translate("Credentials", text);
}

// The account a SID names, as Windows shows it; the SID itself when it has
// no name.
QString accountOf(PSID sid)
{
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use;
    // With a domain the name reads like OFFICE\guest, without one just guest.
    if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
        return domainSize > 0
                   ? QString::fromWCharArray(domain) + u'\\' + QString::fromWCharArray(name)
                   : QString::fromWCharArray(name);
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text))
        return {};
    const QString words = QString::fromWCharArray(text);
    // ConvertSidToStringSidW allocates the text, and the caller must free it with LocalFree.
    LocalFree(text);
    return words;
}

// The user this program runs as.
std::unique_ptr<BYTE[]> ourUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return nullptr;
    DWORD size = 0;
    // Called without a buffer, this fails but tells the size needed; the second call fills the
    // buffer.
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    // Holds a TOKEN_USER and the SID it points to, so it must outlive each use of that SID.
    auto user = std::make_unique<BYTE[]>(size);
    const bool got = GetTokenInformation(token, TokenUser, user.get(), size, &size);
    CloseHandle(token);
    return got ? std::move(user) : nullptr;
}

// Who besides its owner, this user, the system and the administrators may
// read the file; empty when nobody.
QString otherReader(HANDLE file)
{
    // The owner and the list point into the descriptor, which is therefore freed at the very end.
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // A failure here returns words that are not empty, so a file whose list cannot be read is
    // refused.
    if (GetSecurityInfo(file, SE_FILE_OBJECT,
                        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return tr("chi non si sa");
    const auto user = ourUser();
    const PSID self = user ? reinterpret_cast<TOKEN_USER*>(user.get())->User.Sid : nullptr;
    QString other;
    // A missing list grants everyone full access, unlike an empty one, which grants nobody any and
    // leaves the loop nothing to find.
    if (!dacl) {
        other = tr("chiunque");
    } else {
        // An entry may grant reading by the specific right or by a generic one that includes it.
        const ACCESS_MASK reading = FILE_READ_DATA | GENERIC_READ | GENERIC_ALL;
        for (DWORD i = 0; i < dacl->AceCount && other.isEmpty(); ++i) {
            ACE_HEADER* header = nullptr;
            // An inherit-only entry applies to children, not to this file, and a deny entry grants
            // nothing.
            if (!GetAce(dacl, i, reinterpret_cast<void**>(&header)) ||
                header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
                continue;
            auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
            // The SID lies inside the entry itself, beginning at SidStart.
            const PSID trustee = &allowed->SidStart;
            if (!(allowed->Mask & reading) || (owner && EqualSid(trustee, owner)) ||
                (self && EqualSid(trustee, self)) || IsWellKnownSid(trustee, WinLocalSystemSid) ||
                IsWellKnownSid(trustee, WinBuiltinAdministratorsSid))
                continue;
            other = accountOf(trustee);
        }
    }
    LocalFree(descriptor);
    return other;
}

} // namespace

std::variant<QByteArray, QString> readCredentialsFile(const QString& path, qint64 mostBytes)
{
    // Looked at through the handle it is read from, so that what is checked
    // is what is read.
    const HANDLE file =
        CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ | READ_CONTROL,
                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // READ_CONTROL above lets otherReader query the owner and the list through this handle.
    // Sharing for reading alone keeps others from opening the file to write while it is held.
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return tr("il file non esiste");
        if (error == ERROR_ACCESS_DENIED)
            return tr("permesso negato");
        return qt_error_string(int(error));
    }
    QString problem;
    QByteArray bytes;
    LARGE_INTEGER size{};
    // Pipes and consoles are not of the disk type and stop here, before the access list is looked
    // at.
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size))
        problem = tr("non è un file normale");
    else if (const QString other = otherReader(file); !other.isEmpty())
        problem = tr("altri utenti possono leggerlo (%1); va reso leggibile dal solo "
                     "proprietario, nella scheda Sicurezza delle sue proprietà")
                      .arg(other);
    else if (size.QuadPart > mostBytes)
        problem = tr("è troppo grande per essere un file di credenziali");
    else {
        bytes.resize(qsizetype(size.QuadPart));
        DWORD got = 0;
        // ReadFile may give fewer bytes than asked, so the buffer is cut to the count it reports.
        if (!ReadFile(file, bytes.data(), DWORD(bytes.size()), &got, nullptr))
            problem = qt_error_string(int(GetLastError()));
        else
            bytes.truncate(qsizetype(got));
    }
    // Reached on success and on each failed check alike, so the handle is not leaked.
    CloseHandle(file);
    if (!problem.isEmpty())
        return problem;
    return bytes;
}
