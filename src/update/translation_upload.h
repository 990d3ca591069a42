#pragma once

#include "update/network_request.h"

#include <QList>
#include <QPair>

// Sends a language file to the maker as a multipart form (multipart/form-data) by HTTP POST:
// the text fields in order, then the file as the field "file". The address must be one
// IsAllowedUpdateUrl accepts. Answers the server's reply body on success.
NetworkAnswer UploadLanguageFile(const QUrl &url, const QList<QPair<QString, QString>> &fields,
                                 const QString &fileName, int timeoutMs = 30000);
