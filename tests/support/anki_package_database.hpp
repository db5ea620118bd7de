/*
 * Opens a package held in memory, copies two members out of the zip, and lets SQLite run queries
 * straight on the collection's bytes. The constructor does all the unpacking, so later queries
 * need neither the archive nor the caller's string.
 */
#pragma once
// What SQLite itself reads in the collection of an Anki package of schema 11, for the tests of
// the package writer and of export: libzip and SQLite, not the program's reader.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <string>

namespace wordlark::testing {

class PackageDatabase {
public:
    explicit PackageDatabase(const std::string& package) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves the buffer with the caller: libzip reads it in place and does not free it,
        // so it has to last until the archive is discarded.
        zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        EXPECT_NE(archive, nullptr);
        members_ = static_cast<int>(zip_get_num_entries(archive, 0));
        media_ = member(archive, "media");
        bytes_ = member(archive, "collection.anki2");
        zip_discard(archive);
        sqlite3_open(":memory:", &database_);
        // SQLite works on this buffer without copying it and, with no free-on-close flag, leaves
        // it to the string. The bytes must therefore stay unchanged and in place while the
        // connection is open.
        sqlite3_deserialize(database_, "main", reinterpret_cast<unsigned char*>(bytes_.data()),
                            static_cast<sqlite3_int64>(bytes_.size()),
                            static_cast<sqlite3_int64>(bytes_.size()),
                            SQLITE_DESERIALIZE_READONLY);
    }
    // Runs before the fields are destroyed, so the connection closes while its bytes still exist.
    ~PackageDatabase() { sqlite3_close(database_); }
    // A copy would close the same connection a second time.
    PackageDatabase(const PackageDatabase&) = delete;
    PackageDatabase& operator=(const PackageDatabase&) = delete;

    // Each row's columns joined by '|', the rows by '\n'.
    std::string rows(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(database_, sql, -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(database_);
        std::string text;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const unsigned char* value = sqlite3_column_text(statement, column);
                // Rows (1, NULL) and (2, x) give "1|", a line break, then "2|x": NULL reads as
                // empty text.
                text += column > 0 ? "|" : text.empty() ? "" : "\n";
                text += value == nullptr ? "" : reinterpret_cast<const char*>(value);
            }
        }
        sqlite3_finalize(statement);
        return text;
    }
    const std::string& media() const { return media_; }
    int members() const { return members_; }

private:
    static std::string member(zip_t* archive, const char* name) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive, name, 0, &stat) != 0) {
            // An absent member yields this text, which a test can tell from an empty member.
            return "(missing)";
        }
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen(archive, name, 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        return bytes;
    }

    int members_ = 0;
    std::string media_;
    std::string bytes_;
    sqlite3* database_ = nullptr;
};

}  // namespace wordlark::testing
