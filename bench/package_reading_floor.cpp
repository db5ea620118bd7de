// The least that any import of an Anki package does with the libraries it must use: the package
// read whole, its collection taken out of the zip archive by libzip (inflated and its CRC
// checked), opened from memory by SQLite, and the fields of every note stepped through. No
// cleaning, no checks, no test file. deck_bench runs it as a process beside sqlite3 reading the
// collection already taken out, to show how much of the import's time these steps alone take.
// Usage: package_reading_floor PACKAGE

#include <sqlite3.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: package_reading_floor PACKAGE\n", stderr);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::string package{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    const zip_int64_t index =
        archive == nullptr ? -1 : zip_name_locate(archive, "collection.anki2", 0);
    zip_stat_t stat;
    if (index < 0 || zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        std::fputs("package_reading_floor: no collection.anki2\n", stderr);
        return 2;
    }
    std::string collection(stat.size, '\0');
    zip_file_t* member = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    const zip_int64_t read = member == nullptr ? -1 : zip_fread(member, collection.data(), stat.size);
    if (member != nullptr) {
        zip_fclose(member);
    }
    zip_discard(archive);
    sqlite3* database = nullptr;
    sqlite3_stmt* notes = nullptr;
    if (read != static_cast<zip_int64_t>(stat.size) ||
        sqlite3_open_v2(":memory:", &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK ||
        sqlite3_deserialize(database, "main", reinterpret_cast<unsigned char*>(collection.data()),
                            static_cast<sqlite3_int64>(collection.size()),
                            static_cast<sqlite3_int64>(collection.size()),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK ||
        sqlite3_prepare_v2(database, "SELECT flds FROM notes", -1, &notes, nullptr) != SQLITE_OK) {
        std::fputs("package_reading_floor: the collection cannot be read\n", stderr);
        return 2;
    }
    std::size_t bytes = 0;
    while (sqlite3_step(notes) == SQLITE_ROW) {
        bytes += static_cast<std::size_t>(sqlite3_column_bytes(notes, 0));
    }
    sqlite3_finalize(notes);
    sqlite3_close(database);
    std::printf("%zu\n", bytes);
    return 0;
}
