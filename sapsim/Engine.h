// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

#include "sapsim/Database.h"
#include "sapsim/Dictionary.h"
#include "sapsim/Soap.h"

namespace sapsim {

// The answer to one SOAP-RFC request: a streamed response (status 200) or a
// SOAP fault (status 500, body complete).
struct Answer
{
    int status = 200;
    QString function; // as far as the request named one
    std::unique_ptr<ResponseWriter> writer;
    QByteArray body;
};

// The simulated system without its HTTP side: dictionary, database and the
// calling of modules.
class Engine
{
public:
    explicit Engine(const QString &client);
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    const Dictionary &dictionary() const { return m_dictionary; }
    const Database &database() const { return m_database; }
    bool loadDataFile(const QString &path, QString *error) { return m_database.loadDataFile(path, error); }

    Answer call(const QByteArray &body, const CallContext &context) const;

private:
    Dictionary m_dictionary;
    Database m_database;
};

} // namespace sapsim
