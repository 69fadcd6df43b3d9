// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/records.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quillon::sql {

// A failure reported by SQLite. The collection layer throws it inside itself only: what it offers the rest
// of the program returns results.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
};

// One prepared statement, reset and reused for every row it handles; parameters are numbered from 1,
// columns from 0.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, ByteView blob);
    Statement& bindNull(int index);

    // True while it yields a row; false once it is done.
    bool step();
    // Runs a statement that yields no rows, then makes it ready for the next use.
    void run();
    void reset();

    std::int64_t integer(int column) const;
    std::string text(int column) const;
    ByteView blob(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// One connection. Readers and one writer may share the file at once (WAL); a writer waits up to the busy
// timeout for another to finish instead of failing at once.
class Database {
public:
    enum class Mode { ReadWrite, ReadOnly };
    Database(const std::filesystem::path& path, Mode mode = Mode::ReadWrite);
    ~Database();
    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const std::string& sql);
    Statement prepare(std::string_view sql) { return Statement(m_db, sql); }
    // The first column of the first row of a query, 0 when it yields none.
    std::int64_t scalar(std::string_view sql);
    std::int64_t lastInsertId() const;

private:
    sqlite3* m_db = nullptr;
};

// Rolled back unless committed, so an error thrown half way leaves the database as it was.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_open = true;
};

} // namespace quillon::sql
