/*
 * Holds fixed texts as inline constants, so the sources that include them share one object of
 * each.
 */
#pragma once

#include <QString>

namespace chompalot {

// The author's particulars that the launcher and the About box show.
inline const QString kWebAddress = QStringLiteral("http://www.quillbeck.example/snapjoy/");
inline const QString kEmailAddress = QStringLiteral("quillbeck@mail.example");
// Repeats kEmailAddress after the scheme; change the two together.
inline const QString kEmailLink = QStringLiteral("mailto:quillbeck@mail.example");
inline const QString kCreditLine = QStringLiteral("Released by _Quillbeck_ on 31 December 2026");

// AboutBox gives these five values boxes 93 to 125 unzoomed pixels wide.
inline const QString kAuthorName = QStringLiteral("Nando Quillbeck");
inline const QString kAuthorBirthplace = QStringLiteral("Orvale Lake");
inline const QString kAuthorBirthDate = QStringLiteral("12 April 1975");
inline const QString kAuthorOccupation = QStringLiteral("Pocket game tinkerer");
inline const QString kAuthorHobby = QStringLiteral("Old LCD games");

} // namespace chompalot
