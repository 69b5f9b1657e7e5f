#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <gtest/gtest.h>

// Holds a transaction on `db` from here to the end of the scope, so that the rows a fixture
// writes meanwhile cost one sync of the disk together instead of one each: on a busy disk a
// sync may take a second. Commits at the end of the scope, also after a failed assertion.
class OneTransaction {
public:
    explicit OneTransaction(QSqlDatabase db)
        : m_db(std::move(db))
    {
        EXPECT_TRUE(m_db.transaction()) << m_db.lastError().text().toStdString();
    }
    ~OneTransaction() { EXPECT_TRUE(m_db.commit()) << m_db.lastError().text().toStdString(); }
    OneTransaction(const OneTransaction &) = delete;
    OneTransaction &operator=(const OneTransaction &) = delete;

private:
    QSqlDatabase m_db;
};
