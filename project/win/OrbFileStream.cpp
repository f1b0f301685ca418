/*
 * Implements the Stream read, seek and size operations on a Windows file handle that is opened for
 * reading only.
 */
#include "project/win/OrbFileStream.h"

#include "core/Errors.h"
#include "core/Text.h"

namespace orb {

TOrbFileStream::TOrbFileStream(const std::wstring& path)
    : file_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr)) {
    // Fails with the full path and the system's text for the error code.
    if (!file_) {
        DWORD error = GetLastError();
        throw OrbError("Cannot open file \"" + utf16ToUtf8(fullPathName(path)) + "\". " +
                       utf16ToUtf8(systemErrorText(error)));
    }
}

size_t TOrbFileStream::read(void* buffer, size_t count) {
    size_t total = 0;
    while (count > 0) {
        // ReadFile takes a DWORD count, so large reads go in pieces of at most 0x40000000 bytes.
        DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD got = 0;
        // A failed read or a read of zero bytes (end of file) ends the loop, so the result can be
        // shorter than count.
        if (!ReadFile(file_.get(), static_cast<char*>(buffer) + total, chunk, &got, nullptr) || got == 0) break;
        total += got;
        count -= got;
    }
    return total;
}

int64_t TOrbFileStream::seek(int64_t offset, SeekOrigin origin) {
    LARGE_INTEGER distance, result;
    distance.QuadPart = offset;
    DWORD method = origin == SeekOrigin::Begin ? FILE_BEGIN : origin == SeekOrigin::Current ? FILE_CURRENT : FILE_END;
    // Returns the new absolute position; a failed seek throws StreamError.
    if (!SetFilePointerEx(file_.get(), distance, &result, method)) throw StreamError("Stream seek error");
    return result.QuadPart;
}

int64_t TOrbFileStream::size() {
    LARGE_INTEGER size;
    // Answers -1 when the size cannot be read.
    if (!GetFileSizeEx(file_.get(), &size)) return -1;
    return size.QuadPart;
}

}  // namespace orb
