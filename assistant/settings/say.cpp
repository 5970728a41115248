/*
 * Words a Said in a chosen language and says why a user's file went unread; BuiltinEnglish builds
 * its built-in table once, on its first call, and every Say takes that table's English text.
 */
#include "settings/say.h"

const QString &BuiltinEnglish(LangRow row) {
    static const LanguageTable builtin = LanguageTable::Builtin();
    return builtin.text(row, 2);
}

Said NotRegularReason(NonRegularFile kind) {
    switch (kind) {
    case NonRegularFile::Fifo:
        return Say(txtItIsAFifo);
    case NonRegularFile::Device:
        return Say(txtItIsADevice);
    case NonRegularFile::Folder:
        return Say(txtItIsAFolder);
    case NonRegularFile::Socket:
        return Say(txtItIsASocket);
    case NonRegularFile::Other:
        break;
    }
    return Say(txtNotARegularFile);
}

Said UserFileReason(const UserFileRead &read) {
    // A file that is not regular is reported first, then a passed cap; only otherwise the system's
    // own error text.
    if (read.notRegular)
        return NotRegularReason(*read.notRegular);
    if (read.passedCap > 0)
        return Say(txtFileTooLong, read.passedCap);
    return Said(read.error);
}

QString Worded(const Said &said, const LanguageTable &table, int languageIndex) {
    return said.Worded(
        [&](int row) { return table.text(static_cast<LangRow>(row), languageIndex); });
}
