/*
 * Holds the program's built-in texts, one row per LangRow with a German, an English and a
 * third-language cell, and the lookups built on them. Builtin turns the UTF-8 literal rows into a
 * LanguageTable whose vector index is the LangRow value, and text and setText reach a cell by row
 * and by a language index clamped to 1..3. DeriveCountryVariant reads one cell of a table to
 * choose PL, RUS or EU. GravityFactorOf and CountryVariantName map that variant to a number and a
 * short name, and LayoutOfLanguage hands out a fixed layout per clamped language index.
 */
#include "sprachen.h"

#include <algorithm>

namespace {

// One built-in row: three UTF-8 string literals in the column order that text uses, language index
// 1, 2 and 3. A row's position in BuiltinRows is its LangRow value. A row added, dropped or moved
// here without the same change in the LangRow enumeration gives every later row the texts of its
// neighbour. A list longer than LangRowCount does not compile. Rows with equal texts, such as the
// separate "Abbrechen" rows, are distinct entries, so setText on one leaves the others as they
// are.
struct BuiltinRow {
    // Column 1, read with language index 1 and with any index below 1. DeriveCountryVariant reads
    // this cell of txtLangThird.
    const char *german;
    // Column 2: BuiltinEnglish reads it from its built-in table, so this is the text that Say
    // hands to a Said beside its row.
    const char *english;
    // Column 3, read with language index 3 and with any index above 3. Here it holds French, and
    // the row txtLangThird reads "französisch" in column 1, so the built-in table on its own
    // derives the EU variant.
    const char *french;
};

// Texts exactly as printed and shown, spaces and "&" accelerators included. UTF-8 here; the
// 8-bit code page applies only where texts leave the program.
constexpr BuiltinRow BuiltinRows[LangRowCount] = {
    {"&Datei", "&File", "&Fichier"},                                    // txtMenuFile
    {"Druckereinstellung", "Printer settings", "Installation Imprime"}, // txtMenuPrinterSetup
    {"&Einstellungen", "&Settings", "&Installation"},                   // txtMenuSettings
    {"&Grundeinstellungen", "&Configuration", "&Installation base"},    // txtMenuBasicSettings
    {"Mitarbeiter Textzeile", "Employer Text line", "Employer texte"},  // txtMenuEmployeeLine
    {"Firmenanschrift", "Address", "Adresse Entreprise"},               // txtMenuCompanyAddress
    {"Numerisch", "Numerical", "Numérique"},                            // txtPopupNumeric
    {"Kurven", "Curves", "Courbes"},                                    // txtPopupCurves
    {"Balken", "Columns", "Colonnes"},                                  // txtPopupBars
    {"Abbrechen", "Break", "Interrompre"},                              // txtPopupCancel
    {"VA + HA", "Front + Rear", "AV + ARR"},                            // txtPopupFrontRear
    {"Feststellbremse", "Hand Brake", "Freins à main"},                 // txtPopupParkingBrake
    {"VA Betriebsbremse", "Front Brake", "Freins AV"},                  // txtPopupFrontBrake
    {"HA Betriebsbremse", "Rear Brake", "Freins ARR"},                  // txtPopupRearBrake
    {"KD/Kfz Daten", "Customer/Car data´s", "Client/Veh. Date"},        // txtTabCustomerVehicle
    {"Test Numerisch", "Test numeric", "Test numérique"},               // txtTabNumeric
    {"Kurven Grafik", "Graphic Curves", "Courbes Graphique"},           // txtTabCurves
    {"Balken Grafik", "Graphic Columns", "Colonnes Graphique"},         // txtTabBars
    {"Testarchiv", "Test Archives", "Test archive"},                    // txtTabArchive
    {"Auftrags-Nr.", "Comm. No", "Nº Ordre"},                           // txtLblOrderNo
    {"Name", "Name", "Nom"},                                            // txtLblName
    {"Vorname", "Surname", "Prénom"},                                   // txtLblFirstName
    {"Straße", "Street", "Rue"},                                        // txtLblStreet
    {"Plz", "Post Code", "Code Postal"},                                // txtLblPostCode
    {"Ort", "Place", "Adresse"},                                        // txtLblCity
    {"Telefon", "Phone", "Tel."},                                       // txtLblPhone
    {"E-Mail", "E-Mail", "E-mail"},                                     // txtLblEmail
    {"Kennzeichen", "Reg. No", "Nº Plaque imatr."},                     // txtLblRegNo
    {"Fabrikat", "Factory", "Marque"},                                  // txtLblMake
    {"Modell", "Type", "Model"},                                        // txtLblModel
    {"Fahrgestell Nr.", "Chassis No", "Nº Châssis"},                    // txtLblChassisNo
    {"TüV", "MOT", "CT"},                                               // txtLblMot
    {"AU", "Emission", "AP"},                                           // txtLblEmission
    {"Inspektion", "Inspection", "Inspection"},                         // txtLblInspection
    {"Reifen", "Tyres", "Pneus"},                                       // txtLblTyres
    {"km", "Mileage", "Km"},                                            // txtLblMileage
    {"Kennzeichen", "Reg. No", "Nº Plaque imatr."},                     // txtColRegNo
    {"Datum", "Date", "Date"},                                          // txtColDate
    {"Uhrzeit", "Time", "Heur"},                                        // txtColTime
    {"AuftragsNr", "Comm. No", "Nº Ordre"},                             // txtColOrderNo
    {"Km", "Mileage", "KM"},                                            // txtColMileage
    {"TüV", "MOT", "CT"},                                               // txtColMot
    {"AU", "Emission.", "AP"},                                          // txtColEmission
    {"Auftrag", "Comm. No", "Ordre"},                                   // txtCurveOrder
    {"Kunde", "Customer", "Client"},                                    // txtCurveCustomer
    {"Kennzeichen", "Reg. No.", "Nº Plaque imatr."},                    // txtCurveRegNo
    {"Test Datum", "Test Date", "Test Date"},                           // txtCurveTestDate
    {"Bremse VA Links", "Brake Front Left", "Freins AV G"},             // txtCurveFrontLeft
    {"Bremse HA Links", "Brake Rear Left", "Freins ARR G"},             // txtCurveRearLeft
    {"Bremse VA Rechts", "Brake Front Right", "Freins AV D"},           // txtCurveFrontRight
    {"Bremse HA Rechts", "Brake Rear Right", "Freins ARR D"},           // txtCurveRearRight
    {"Pedal-Kraft", "Pedal Force", "Pedal-Press"},                      // txtCurvePedalForce
    {"Auftrag", "Comm.", "Ordre"},                                      // txtBarOrder
    {"Kunde", "Customer", "Client"},                                    // txtBarCustomer
    {"Kennzeichen", "Reg. No.", "Nº Plaque imatr."},                    // txtBarRegNo
    {"Test Datum", "Test Date", "Test Date"},                           // txtBarTestDate
    {"Vorderachse", "Front Axle", "Essieu avant"},                      // txtBarFrontAxle
    {"Links", "Left", "Gauche"},                                        // txtBarFrontLeft
    {"Diff.", "Diff.", "Diff"},                                         // txtBarFrontDiff
    {"Rechts", "Right", "Droite"},                                      // txtBarFrontRight
    {"Hinterachse", "Rear Axle", "Essieu arrière"},                     // txtBarRearAxle
    {"Links", "Left", "Gauche"},                                        // txtBarRearLeft
    {"Diff.", "Diff.", "Diff"},                                         // txtBarRearDiff
    {"Rechts", "Right", "Droite"},                                      // txtBarRearRight
    {"Feststellbremse", "Hand Brake", "Freins à main"},                 // txtBarParkingBrake
    {"Links", "Left", "Gauche"},                                        // txtBarParkingLeft
    {"Diff.", "Diff.", "Diff"},                                         // txtBarParkingDiff
    {"Rechts", "Right", "Droite"},                                      // txtBarParkingRight
    {"Firmen Anschrift", "Address", "Adresse Entreprise"},              // txtCompanyTitle
    {"Name", "Name", "Nom"},                                            // txtCompanyName
    {"Straße", "Street", "Rue"},                                        // txtCompanyStreet
    {"Telefon", "Phone No.", "Tel."},                                   // txtCompanyPhone
    {"Fax", "Fax No.", "Fax"},                                          // txtCompanyFax
    {"E-Mail", "E-Mail", "E-mail"},                                     // txtCompanyEmail
    {"Internet", "Internet", "Internet"},                               // txtCompanyInternet
    {"Speichern", "Store", "Mémoriser"},                                // txtSave
    {"Abbrechen", "Break", "Interrompre"},                              // txtCompanyCancel
    {"Grundeinstellungen", "Adjust Base", "Installation base"},         // txtSettingsTitle
    {"Ausdruck", "Print", "Impression"},                                // txtSettingsPrint
    {"Sofort Drucken", "Direct Print", "Imprime immédiatement"},        // txtSettingsPrintNow
    {"Nach Bestätigung", "After Confirm", "Après confirmation"},        // txtSettingsPrintConfirm
    {"Unbearbeitete Tests löschen", "Not Used Test Delete",
     "Effacer Test"},                         // txtSettingsDeleteUnprocessed
    {"Täglich", "Daily", "par Jour"},         // txtSettingsDaily
    {"Wöchentlich", "Weekly", "par Semaine"}, // txtSettingsWeekly
    {"Monatlich", "Monthly", "par Mois"},     // txtSettingsMonthly
    {"OK", "OK", "OK"},                       // txtSettingsOk
    {"Übernehmen", "Take over", "Prendre"},   // txtSettingsApply
    {"Abbrechen", "Break", "Interrompre"},    // txtSettingsCancel
    {"Mitarbeiter Text erfassen", "Employer Text Line",
     "Prendre Employer Texte"},                        // txtEmployeeTitle
    {"Suchen KFZ", "Search Car", "Chercher Véhicule"}, // txtSearchVehicleTitle
    {"Kennzeichen eingeben", "Reg. No input",
     "Prendre NºPlaque imatric."},                                // txtSearchVehicleEnterRegNo
    {"Auftrag Nr.:", "Comm. No.", "Nº. Ordre"},                   // txtHdrOrderNo
    {" ", " ", " "},                                              // txtBlank
    {"Datum:", "Date", "Date"},                                   // txtHdrDate
    {"Kunde", "Customer", "Client"},                              // txtHdrCustomer
    {"KD.NR.:", "Cust. No.", "Nº Client"},                        // txtHdrCustomerNo
    {"KFZ", "Car", "Véhicule"},                                   // txtHdrVehicle
    {"Kennzeichen  : ", "Reg. No.     : ", "NºPlaque imatr.: "},  // txtHdrRegNo
    {"Fabrikat     : ", "Factory      : ", "Marque         : "},  // txtHdrMake
    {"Fahrgest.Nr. : ", "Chassis No.  : ", "Nº Châssis     : "},  // txtHdrChassisNo
    {"Kilometer    : ", "Mileage      : ", "Kilomètre.      : "}, // txtHdrMileage
    {"TüV: ", "MOT:", "CT : "},                                   // txtHdrMot
    {"AU : ", "Emission.:", "AP : "},                             // txtHdrEmission
    {"Ölw/Insp. : ", "Oil/Insp.:", "Vidange/Inspec.: "},          // txtHdrOilInspection
    {"Testwerte", "Test Results", "Valeurs Test"},                // txtSumTestValues
    {"Vorderachse", "Front Axle", "Train AV"},                    // txtSumFrontAxle
    {"Hinterachse", "Rear Axle", "Train ARR"},                    // txtSumRearAxle
    {"Ergebnisse", "Results", "Résultat"},                        // txtSumResults
    {"Spurtest", "Toe Test", "Test Parall."},                     // txtToeTest
    {"Plus", "Plus", "Pince"},                                    // txtToePlus
    {"Soll", "Tolerance", "Norme C."},                            // txtToeLimit
    {"Speed", "Speed", "Vitesse"},                                // txtToeSpeed
    {"Spur  nicht OK", "Toe N.OK.", "Parall Mauvais"},            // txtToeSummaryNotOk
    {"Spur  OK", "Toe OK.", "Parall OK"},                         // txtToeSummaryOk
    {"Spur HA nicht OK", "Toe Rear N.OK.", "Parall ARR Mauvais"}, // txtToeSummaryRearNotOk
    {"Spur HA OK", "Toe Rear OK.", "Parall ARR OK"},              // txtToeSummaryRearOk
    {"Reifen-Profil", "Tyre Profile", "Profil Pneus"},            // txtTyreProfile
    {"VL", "Fr.L.", "AV.G."},                                     // txtTyreFrontLeft
    {"VR", "Fr.R.", "AV.D."},                                     // txtTyreFrontRight
    {"Soll min.", "Tol. Min", "Norme C. min."},                   // txtTyreFrontMin
    {"HL", "R.L.", "ARR.G."},                                     // txtTyreRearLeft
    {"HR", "R.R.", "ARR.D."},                                     // txtTyreRearRight
    {"Soll min.", "Tol. Min.", "Norme C. min."},                  // txtTyreRearMin
    {"Profil", "Profile", "Profil"},                              // txtTyreProfileFront
    {"Vorderachse OK", "Front Axle OK.", "Train AV OK"},          // txtTyreFrontOk
    {"Vorderachse N.OK", "Front Axle N.OK.", "Train AV Mauvais"}, // txtTyreFrontNotOk
    {"Profil", "Profile", "Profil"},                              // txtTyreProfileRear
    {"Hinterachse OK", "Rear Axle OK.", "Train ARR OK"},          // txtTyreRearOk
    {"Hinterachse N.OK", "Rear Axle N.OK.", "Train ARR Mauvais"}, // txtTyreRearNotOk
    {"Ver-", "De-", "Dé-"},                                       // txtDecelPart1
    {"zögerung", "celeration", "célération"},                     // txtDecelPart2
    {"ABS Test", "ABS Test", "Test ABS"},                         // txtAbsTest
    {"ABS-Kreis", "ABS Circuit", "Circuit ABS"},                  // txtAbsCircuit
    {"VL", "F.L.", "AV.G."},                                      // txtAbsFrontLeft
    {"VR", "F.R.", "AV.D."},                                      // txtAbsFrontRight
    {"Taktfrequenz", "Tact Frequ.", "Frequ.ABS"},                 // txtAbsPulseRate
    {"vorhanden", "Registered", "présent"},                       // txtAbsPresent
    {"ABS Funktion", "ABS Function", "Fonction ABS"},             // txtAbsFunction
    {"geprüft OK", "Checked OK", "Contrôler OK"},                 // txtAbsCheckedOk
    {"geprüft N.OK", "Checked N.OK.", "Contrôler Mauvais"},       // txtAbsCheckedNotOk
    {"Testwerte", "Test Results", "Reslutat"},                    // txtBrkTestValues
    {"Vorderachse", "Front Axle", "Essieu avant"},                // txtBrkFrontAxle
    {"Hinterachse", "Rear Axle", "Essieu arrière"},               // txtBrkRearAxle
    {"Feststellbremse", "Hand Brake", "Freins à main"},           // txtBrkParkingBrake
    {"Bremsen-", "Brakes", "Test"},                               // txtBrkTitle1
    {"Test", "Test", "Freinage"},                                 // txtBrkTitle2
    {"Links", "Left", "Gauche"},                                  // txtBrkColLeft
    {"Diff%", "Diff.%", "Diff%"},                                 // txtBrkColDiff
    {"Pedal", "Pedal", "Pedal"},                                  // txtBrkColPedal
    {"Rechts", "Right", "Droite"},                                // txtBrkColRight
    {"Links", "Left", "Gauche"},                                  // txtBrkColLeftRear
    {"Diff%", "Diff.%", "Diff%"},                                 // txtBrkColDiffRear
    {"Pedal", "Pedal", "Pedal"},                                  // txtBrkColPedalRear
    {"Rechts", "Right", "Droite"},                                // txtBrkColRightRear
    {"Links", "Left", "Gauche"},                                  // txtBrkColLeftParking
    {"Diff%", "Diff.%", "Diff%"},                                 // txtBrkColDiffParking
    {"Rechts", "Right", "Droite"},                                // txtBrkColRightParking
    {"Bremstest OK", "Brake Test OK.", "Freins OK"},              // txtBrakeTestOk
    {"Bremstest N.OK", "Brake Test N.OK.", "Freins Mauvais"},     // txtBrakeTestNotOk
    {"Testspeed OK", "Test Speed OK.", "Test Vit. OK"},           // txtTestSpeedOk
    {"Testspeed N.OK", "Test Speed N.OK.", "Test Vit. Mauvais"},  // txtTestSpeedNotOk
    {"Verzögerung (Sollwert)", "Deceleration (Limit)", "Décélération (Norme C.)"}, // txtDecelLimit
    {"Betriebsbremse", "Service Brake", "Freins"},                       // txtServiceBrake
    {"Soll", "Tolerance", "Norme C."},                                   // txtLimitShort
    {"Verzögerung OK", "Deceleration OK.", "Décélération OK"},           // txtDecelOk
    {"Verzögerung N.OK", "Deceleration N.OK.", "Décélération Mauvais"},  // txtDecelNotOk
    {"Bremskraft", "Brake Power", "Force de Freinage"},                  // txtBrakeForce
    {"Verteilung", "Front/Rear", "Répartition"},                         // txtDistribution
    {"Rollwiderstand", "Rolling Resistance", "Résist. au roulem."},      // txtRollingResistance
    {"RECHTS PRÜFEN", "Check Right please", "Contrôle Droite"},          // txtCheckRight
    {"LINKS PRÜFEN", "Check Left please", "Contrôle Gauche"},            // txtCheckLeft
    {"O.B.", "No Comment", "Sans Rem."},                                 // txtNoFinding1
    {"O.B", "No Comment", "Sans Rem."},                                  // txtNoFinding2
    {"PRÜFEN", "Check please", "Contrôle"},                              // txtCheckNeeded1
    {"O.B.", "No Comment", "Sans Rem."},                                 // txtNoFinding3
    {"PRÜFEN", "Check please", "Contrôle"},                              // txtCheckNeeded2
    {"Fahrwerk", "Suspension", "Suspens."},                              // txtSuspension
    {"Links", "Left", "Gauche"},                                         // txtSuspLeft
    {"Amplitude", "Amplitude", "Amplitude"},                             // txtSuspAmplitude
    {"Rechts", "Right", "Droite"},                                       // txtSuspRight
    {"Fahrwerk geprüft", "Suspension tested", "Suspension testée"},      // txtSuspensionTested
    {"Achsen-", "Axle", "poids "},                                       // txtAxleWeight1
    {"gewicht", "Weight", "essieu"},                                     // txtAxleWeight2
    {"Gesamtgewicht", "Total Weight", "poids total"},                    // txtTotalWeight
    {"Differenz %", "Diff.%", "Différence%"},                            // txtDiffPct
    {"Ergebnis", "Result", "Résultat"},                                  // txtResult
    {"OK", "OK", "OK"},                                                  // txtVerdictOk
    {"Grenzfall", "At Limit", "Limite Tolérance"},                       // txtVerdictAtLimit
    {"N.OK", "N.OK.", "Mauvais"},                                        // txtVerdictNotOk
    {"Feststellbremse Links", "Hand Brake Left", "Freins à main G"},     // txtCurveParkingLeft
    {"Feststellbremse Rechts", "Hand Brake Right", "Freins à main D"},   // txtCurveParkingRight
    {"Plz Ort", "Post Code", "Code Postal Adresse "},                    // txtCompanyPostCodeCity
    {"Serielle Schnittstelle", "Serial Connect.", "interface sérielle"}, // txtSettingsSerialPort
    {"Modell    :", "Type        :", "Model         :"},                 // txtHdrModel
    {"Minus", "Minus", "Ouvert"},                                        // txtToeMinus
    {"Bremse geprüft", "Brake is Checked", "Test Freinage"},             // txtBrakeChecked
    {"Unrundheit", "Ovality", "Ovalisation"},                            // txtOvality
    {"Achsgelenke", "Axle Points", "Axe de rotule"},                     // txtAxleJoints
    {"Schließen", "Exit", "Exit"},                                       // txtMenuClose
    {"Differenz VA OK", "Diff.Front Axle OK", "Diff. AV OK"},            // txtDiffFrontOk
    {"Differenz VA N.OK", "Diff.Front Axle N.OK", "Diff. AV mauvais"},   // txtDiffFrontNotOk
    {"Differenz VA Grenzfall", "Diff.Front Axle at Limit",
     "Diff. AV à la limite"},                                           // txtDiffFrontAtLimit
    {"Differenz HA OK", "Diff. Rear Axle OK", "Diff. ARR OK"},          // txtDiffRearOk
    {"Differenz HA N.OK", "Diff. Rear Axle N.OK", "Diff. ARR mauvais"}, // txtDiffRearNotOk
    {"Differenz HA Grenzfall", "Diff. Rear Axle at Limit",
     "Diff. ARR  à la limite"},                                            // txtDiffRearAtLimit
    {"Diff.Feststellbr. OK", "Diff.Hand Brake OK", "Diff. Fr. à main OK"}, // txtDiffParkingOk
    {"Diff.Feststellbr. N.OK", "Diff.Hand Brake N.OK",
     "Diff. Fr. à main mauvais"}, // txtDiffParkingNotOk
    {"Diff.Feststellbr.Grenzfall", "Diff.Hand Brake at Limit",
     "Diff. Fr. à main à la limite"},                                     // txtDiffParkingAtLimit
    {"Spur VA geprüft", "Toe Front Tested", "Parall. AV testé"},          // txtToeFrontTested
    {"Spur VA OK", "Toe Front OK", "Parall. AV OK"},                      // txtToeFrontOk
    {"Spur VA nicht OK", "Toe Front N OK", "Parall. AV mauvais"},         // txtToeFrontNotOk
    {"Spur HA geprüft", "Toe Rear Tested", "Parall. ARR testé"},          // txtToeRearTested
    {"Spur HA OK", "Toe Rear OK", "Parall. ARR OK"},                      // txtToeRearOk
    {"Spur HA nicht OK", "Toe Rear N OK", "Parall. ARR mauvais"},         // txtToeRearNotOk
    {"Soll Pedalkraft", "Limit Pedal Force", "Norme C. Press.Pedal"},     // txtPedalForceLimit
    {"Zugelassen", "allowable", "accepte"},                               // txtAllowed
    {"Nicht zugelassen", "Not allowable", "Non accepte"},                 // txtNotAllowed
    {"* Bemerkung hochgerechnet", "* notice forecast", "* Notée"},        // txtRemarkExtrapolated
    {"Gesamtbremskraft", "Full Brakepower", "force de freinage "},        // txtTotalBrakeForce
    {"Koeffizient ok", "Coeff. ok", "Coefficient ok"},                    // txtCoefficientOk
    {"Koeffizient n.ok", "Coeff. n.ok", "Coefficient n.ok"},              // txtCoefficientNotOk
    {"Drucken", "Print", "Imprimer"},                                     // txtHintPrint
    {"Aktuelle Tests", "Actual Tests", "Tests actuel"},                   // txtHintCurrentTests
    {"Löschen", "Delete", "Efface"},                                      // txtHintDelete
    {"Speichern", "Save", "Mémoriser"},                                   // txtHintSave
    {"Suchen in Datenbank", "Search in database", "Chercher en Fichier"}, // txtHintSearchDb
    {"Betriebsbremse VA+HA", "Service Brake FA+RA", "Freins AV+ARR"},     // txtHintServiceBoth
    {"Betriebsbremse VA", "Service Brake FA", "Freins AV"},               // txtHintServiceFront
    {"Betriebsbremse HA", "Service Brake RA", "Freins ARR"},              // txtHintServiceRear
    {"Feststellbremse", "Hand Brake", "Freins à main"},                   // txtHintParking
    {"Text", "Text", "Texte"},                                            // txtText
    {"Verz. FB >0,16", "Decel.HBr.>0,16", "Décél. Fr. à m. >0,16"},       // txtParkDecelAbove
    {"Verz. FB <0,16", "Decel.HBr.<0,16", "Décél. Fr. à m. <0,16"},       // txtParkDecelBelow
    {"Ohne Gewicht!", "No Weight!", "Sans Poids!"},                       // txtNoWeight
    {"Differenz(Sollwert)", "Diff.(Limit)", "Diff.(Norme C.)"},           // txtDiffLimit
    {"Fahrzeugtyp", "Vehicle", "Type de Véhicule"},                       // txtSettingsVehicleType
    {"Erstzulassung", "Reg. Date", "Date de Registration"}, // txtSettingsFirstRegistration
    {"Bremsk.", "Br.Power", "Force de Fr."},                // txtBrakeForceShort
    {"Verzög.%", "Decel.  %", "Décél.%"},                   // txtDecelPctShort
    {"max Auflaufkraft", "Max.Cumulat.Value", "Force d´accumulation "}, // txtMaxOverrunForce
    {"Auflk.", "Cumul.Value: ", "F. d´accum."},                         // txtOverrunForceShort
    {"Platten", "Brakeplates:", "Plaques"},                             // txtSettingsPlates
    {"Akzeptabel ", "Accept     ", "Acceptable"},                       // txtAcceptable
    {"Sprachauswahl", "Language", "langue"},                            // txtSettingsLanguage
    {"deutsch", "German", "allemande"},                                 // txtLangGerman
    {"englisch", "English", "anglais"},                                 // txtLangEnglish
    {"französisch", "French", "francaise"},                             // txtLangThird
    {"Als PDF speichern…", "Save as PDF…", "Enregistrer en PDF…"},      // txtPopupSavePdf
    {"&Verlauf", "&History", "&Historique"},                            // txtHistoryButton
    {"Verlauf", "Vehicle history", "Historique du véhicule"},           // txtHistoryTitle
    {"Datum", "Date", "Date"},                                          // txtHistoryDate
    {"Uhrzeit", "Time", "Heure"},                                       // txtHistoryTime
    {"Auftrags-Nr.", "Order No.", "N° de commande"},                    // txtHistoryOrder
    {"Status", "Status", "Statut"},                                     // txtHistoryState
    {"unbearbeitet", "unprocessed", "non traité"},                      // txtHistoryUnprocessed
    {"archiviert", "filed", "archivé"},                                 // txtHistoryFiled
    {"Ergebnis", "Result", "Résultat"},                                 // txtHistoryVerdict
    {"bestanden", "passed", "réussi"},                                  // txtHistoryPassed
    {"nicht bestanden", "failed", "non réussi"},                        // txtHistoryFailed
    {"nicht beurteilt", "not judged", "non jugé"},                      // txtHistoryNotJudged
    {"Vorderachse", "Front axle", "Essieu AV"},                         // txtHistoryFrontAxle
    {"Hinterachse", "Rear axle", "Essieu AR"},                          // txtHistoryRearAxle
    {"Feststellbremse", "Parking brake", "Frein de park."},             // txtHistoryParkingBrake
    {"Abbremsung %", "Decel. %", "Décél. %"},                           // txtHistoryDecel
    {"Abbr. FB %", "Park. decel. %", "Décél. FP %"},                    // txtHistoryParkDecel
    {"Nachtest", "Re-test", "Contre-visite"},                           // txtHistoryRetest
    {"Nachtest zu %1", "Re-test of %1", "Contre-visite du %1"},         // txtHistoryRetestOf
    {"vorher", "before", "avant"},                                      // txtHistoryEarlier
    {"jetzt", "now", "maintenant"},                                     // txtHistoryCurrent
    {"besser", "better", "mieux"},                                      // txtHistoryBetter
    {"schlechter", "worse", "moins bien"},                              // txtHistoryWorse
    {"Bremskräfte (L/R) und Differenz der letzten Tests",
     "Brake forces (L/R) and difference of the latest tests",
     "Forces de freinage (G/D) et différence des derniers tests"}, // txtHistoryChart
    {"Test ohne Kennzeichen", "Test without registration",
     "Test sans immatriculation"}, // txtHistoryNoRegistration
    {"Der Test hat kein Kennzeichen und kann nicht abgelegt werden. Bitte zuerst das Kennzeichen "
     "in der Liste eintragen.",
     "The test has no registration and cannot be filed. Enter the registration in the list first.",
     "Le test n'a pas d'immatriculation et ne peut pas être classé. Saisissez d'abord "
     "l'immatriculation dans la liste."}, // txtCannotFileWithoutRegistration
    {"Ein Test wurde verworfen: er wurde größer als %1 Bytes, ohne dass sein Ende kam. Der "
     "Empfang geht weiter.",
     "A test was dropped: it grew past %1 bytes without an end. Receiving goes on.",
     "Un test a été abandonné : il a dépassé %1 octets sans fin de test. La réception "
     "continue."}, // txtTestDropped
    {"%1 empfangene Tests konnten nicht gespeichert werden: %2. Warten, bis die Datenbank sie "
     "annimmt, oder die Tests in eine Datei sichern, die „kovactl import“ später einliest?",
     "%1 received tests could not be stored: %2. Wait until the database takes them, or save "
     "the tests to a file that \"kovactl import\" reads later?",
     "%1 tests reçus n'ont pas pu être enregistrés : %2. Attendre que la base de données les "
     "accepte, ou enregistrer les tests dans un fichier que « kovactl import » lira plus tard "
     "?"},                                                               // txtTestsNotStored
    {"Warten", "Wait", "Attendre"},                                      // txtWait
    {"In Datei sichern", "Save to file", "Enregistrer dans un fichier"}, // txtSaveTestsToFile
    {"Die Tests wurden in %1 gesichert. „kovactl import %1“ speichert sie, sobald die Datenbank "
     "wieder erreichbar ist.",
     "The tests were saved to %1. \"kovactl import %1\" stores them once the database can be "
     "reached again.",
     "Les tests ont été enregistrés dans %1. « kovactl import %1 » les enregistre dès que la base "
     "de données est de nouveau accessible."}, // txtTestsSavedTo
    {"Es ist kein Drucker erreichbar (%1): der Druckdienst läuft nicht oder der Drucker ist nicht "
     "eingerichtet. Der Test ist gespeichert; bitte über „Drucken“ erneut drucken.",
     "No printer can be reached (%1): the print service is not running or the printer is not "
     "installed. The test is stored; print it again with \"Print\".",
     "Aucune imprimante n'est accessible (%1) : le service d'impression ne fonctionne pas ou "
     "l'imprimante n'est pas installée. Le test est enregistré ; imprimez-le à nouveau avec « "
     "Imprimer »."},                                                       // txtNoPrinter
    {"Speichern", "Save", "Enregistrer"},                                  // txtButtonSave
    {"loeschen", "Delete", "Supprimer"},                                   // txtButtonDelete
    {"Drucken", "Print", "Imprimer"},                                      // txtButtonPrint
    {"Unbearbeitete Tests", "Unprocessed tests", "Tests non traités"},     // txtButtonUnprocessed
    {"Suchen in Datenbank", "Search database", "Rechercher dans la base"}, // txtButtonSearchDb
    {"löschen", "Delete", "Supprimer"},                                    // txtButtonArchiveDelete
    {"Heutige Tests", "Today's tests", "Tests du jour"},                   // txtWebToday
    {"Suchen", "Search", "Rechercher"},                                    // txtWebSearch
    {"Teil von Kennzeichen, Halter oder Auftrags-Nr.",
     "Part of a registration, owner or order number",
     "Partie d'immatriculation, de propriétaire ou de n° de commande"}, // txtWebSearchHint
    {"Keine Tests", "No tests", "Aucun test"},                          // txtWebNoTests
    {"Weitere Tests", "More tests", "Autres tests"},                    // txtWebMore
    {"Messwerte", "Measured values", "Valeurs mesurées"},               // txtWebFigures
    {"Berichte", "Reports", "Rapports"},                                // txtWebReports
    {"Test Nr.", "Test No.", "Test n°"},                                // txtWebTestNo
    {"Statistik", "Statistics", "Statistiques"},                        // txtMenuStatistics
    {"Statistik der Station", "Station statistics", "Statistiques de la station"}, // txtStatsTitle
    {"Zeitraum", "Period", "Période"},                                             // txtStatsPeriod
    {"Heute", "Today", "Aujourd'hui"},                                             // txtStatsToday
    {"Diese Woche", "This week", "Cette semaine"},                     // txtStatsThisWeek
    {"Dieser Monat", "This month", "Ce mois-ci"},                      // txtStatsThisMonth
    {"Dieses Jahr", "This year", "Cette année"},                       // txtStatsThisYear
    {"Von – bis", "From – to", "Du – au"},                             // txtStatsFromTo
    {"pro Tag", "per day", "par jour"},                                // txtStatsPerDay
    {"pro Woche", "per week", "par semaine"},                          // txtStatsPerWeek
    {"pro Monat", "per month", "par mois"},                            // txtStatsPerMonth
    {"Tests", "Tests", "Tests"},                                       // txtStatsTests
    {"bestanden", "passed", "réussis"},                                // txtStatsPassed
    {"nicht bestanden", "failed", "échoués"},                          // txtStatsFailed
    {"nicht beurteilt", "not judged", "non évalués"},                  // txtStatsNotJudged
    {"Mängel nach Ursache", "Failures by cause", "Défauts par cause"}, // txtStatsFailuresByCause
    {"Differenz Vorderachse", "Front axle difference",
     "Différence essieu avant"}, // txtStatsCauseFront
    {"Differenz Hinterachse", "Rear axle difference",
     "Différence essieu arrière"}, // txtStatsCauseRear
    {"Differenz Feststellbremse", "Parking brake difference",
     "Différence frein de stationnement"}, // txtStatsCauseParking
    {"Abbremsung Betriebsbremse", "Service brake ratio",
     "Taux de freinage de service"}, // txtStatsCauseService
    {"Abbremsung Feststellbremse", "Parking brake ratio",
     "Taux de freinage de stationnement"}, // txtStatsCauseParkDecel
    {"Gesamturteil nicht zugelassen", "Overall verdict not allowed",
     "Verdict global non admis"}, // txtStatsCauseOverall
    {"Die zehn häufigsten Marken", "The ten makes tested most",
     "Les dix marques les plus testées"},                   // txtStatsTopMakes
    {"Marke", "Make", "Marque"},                            // txtStatsMake
    {"Mängelquote", "Failure rate", "Taux d'échec"},        // txtStatsFailureRate
    {"(ohne Marke)", "(no make)", "(sans marque)"},         // txtStatsNoMake
    {"Nachprüfungen", "Re-tests", "Contre-visites"},        // txtStatsRetests
    {"nach Mängeln", "after a failure", "après un échec"},  // txtStatsRetestsAfterFailure
    {"davon bestanden", "of them passed", "dont réussies"}, // txtStatsRetestsPassed
    {"Tage bis zur Nachprüfung (Mittel)", "Days until the re-test (mean)",
     "Jours jusqu'à la contre-visite (moyenne)"},                  // txtStatsRetestDays
    {"Drucken", "Print", "Imprimer"},                              // txtStatsPrint
    {"Als PDF speichern…", "Save as PDF…", "Enregistrer en PDF…"}, // txtStatsSavePdf
    {"Schließen", "Close", "Fermer"},                              // txtStatsClose
    {"Ältere Tests werden beurteilt: %1 von %2", "Judging older tests: %1 of %2",
     "Évaluation des tests anciens : %1 sur %2"}, // txtStatsJudging
    {"Alle Tests sind beurteilt.", "Every test is judged.",
     "Tous les tests sont évalués."},                                    // txtStatsAllJudged
    {"Tests im Zeitraum", "Tests in the period", "Tests de la période"}, // txtStatsChart
    {"Gelöschte Tests…", "Deleted tests…", "Tests supprimés…"},          // txtMenuDeletedTests
    {"Gelöschte Tests", "Deleted tests", "Tests supprimés"},             // txtDeletedTestsTitle
    {"Gelöschte Tests können %1 Tage lang wiederhergestellt werden; danach entfernt das "
     "Aufräumen sie endgültig.",
     "Deleted tests can be restored for %1 days; after that the housekeeping removes them for "
     "good.",
     "Les tests supprimés peuvent être restaurés pendant %1 jours ; ensuite le nettoyage les "
     "efface définitivement."},                                            // txtDeletedTestsNote
    {"Gelöscht aus", "Deleted from", "Supprimé de"},                       // txtDeletedFromList
    {"Gelöscht am", "Deleted on", "Supprimé le"},                          // txtDeletedAt
    {"Wiederherstellen", "Restore", "Restaurer"},                          // txtButtonRestore
    {"Rückgängig", "Undo", "Annuler"},                                     // txtButtonUndo
    {"Test %1 gelöscht", "Test %1 deleted", "Test %1 supprimé"},           // txtStatusTestDeleted
    {"Test %1 wiederhergestellt", "Test %1 restored", "Test %1 restauré"}, // txtStatusTestRestored
    {"Aufräumen: %1", "Housekeeping: %1", "Nettoyage : %1"},               // txtStatusHousekeeping
    {"unbearbeitete Tests bis zum %2 gelöscht: %1", "unprocessed tests up to %2 deleted: %1",
     "tests non traités jusqu'au %2 supprimés : %1"}, // txtStatusUnprocessedDeleted
    {"gelöschte Tests nach %2 Tagen endgültig entfernt: %1",
     "deleted tests removed for good after %2 days: %1",
     "tests supprimés effacés définitivement après %2 jours : %1"}, // txtStatusDeletedPurged
    {"Der gelöschte Test %1 ist nicht mehr da: er wurde schon wiederhergestellt oder endgültig "
     "entfernt.",
     "The deleted test %1 is no longer there: it was restored already or removed for good.",
     "Le test supprimé %1 n'existe plus : il a déjà été restauré ou effacé "
     "définitivement."}, // txtDeletedTestGone
    {"Die Firmenanschrift wurde nicht gespeichert: ihre Datei konnte beim Start nicht gelesen "
     "werden (%1) und würde überschrieben. Entfernen oder ersetzen Sie die Datei, dann speichern "
     "Sie erneut.",
     "The company address was not saved: its file could not be read at start-up (%1) and would be "
     "overwritten. Remove or replace the file, then save again.",
     "L'adresse de l'entreprise n'a pas été enregistrée : son fichier n'a pas pu être lu au "
     "démarrage (%1) et serait écrasé. Supprimez ou remplacez le fichier, puis enregistrez à "
     "nouveau."},                                                   // txtCompanyFileNotRead
    {"volle Größe", "full size", "taille normale"},                 // txtCompanyFitFull
    {"schmaler gedruckt", "printed condensed", "imprimé condensé"}, // txtCompanyFitCondensed
    {"zu lang: wird gekürzt", "too long: will be cut",
     "trop long : sera coupé"}, // txtCompanyFitCut
    {"Datenbank nicht erreichbar – neuer Versuch …", "Database not reachable – trying again …",
     "Base de données inaccessible – nouvelle tentative …"}, // txtDatabaseUnreachable
    // What the program itself says: errors, notices, refusals; and window texts of its own.
    {"Druckdaten", "print data", "données d'impression"}, // txtPrintDataText
    {"Kurvendaten", "curve data", "données des courbes"}, // txtCurveDataText
    {"ein Test wurde verworfen: seine %1 wurden größer als %2 Bytes, bevor das "
     "Testende kam",
     "a test was dropped: its %1 grew past %2 bytes before an end-of-test frame",
     "un test a été abandonné : ses %1 ont dépassé %2 octets avant la trame de "
     "fin de test"},                 // txtTestDroppedNotice
    {"%1; %2", "%1; %2", "%1 ; %2"}, // txtFileUnreadInstead
    {"es gelten die Einstellungen einer neuen Installation",
     "the settings of a new installation are used",
     "les réglages d'une nouvelle installation sont utilisés"}, // txtNewInstallationSettingsUsed
    {"die Firmenanschrift des Berichts bleibt leer", "the report's company address stays empty",
     "l'adresse de l'entreprise du rapport reste vide"}, // txtCompanyAddressStaysEmpty
    {"%1 enthält die Tabellen einer früheren Installation (Messungen.db, Kfz.DB, "
     "Mitarbeiter.DB). Ihre Tests, Fahrzeuge und Mitarbeiterzeilen jetzt "
     "übernehmen?",
     "%1 holds the tables of an earlier installation (Messungen.db, Kfz.DB, "
     "Mitarbeiter.DB). Import its tests, vehicles and employee lines now?",
     "%1 contient les tables d'une installation précédente (Messungen.db, Kfz.DB, "
     "Mitarbeiter.DB). Importer maintenant ses tests, véhicules et lignes "
     "d'employés ?"}, // txtParadoxOffer
    {"Die Tabellen der früheren Installation werden übernommen …",
     "Importing the earlier installation's tables...",
     "Importation des tables de l'installation précédente…"}, // txtParadoxImporting
    {"Abbrechen", "Cancel", "Annuler"},                       // txtParadoxCancel
    {"%1 %2: %3 von %4 Zeilen", "%1 %2: %3 of %4 rows",
     "%1 %2 : %3 lignes sur %4"},           // txtParadoxProgress
    {"Prüfen", "Checking", "Vérification"}, // txtParadoxChecking
    {"Kopieren", "Copying", "Copie"},       // txtParadoxCopying
    {"%1 Tests, %2 Fahrzeuge und %3 Mitarbeiterzeilen übernommen. %4 Zeilen "
     "wurden abgewiesen und %5 geändert; sie stehen in %6.",
     "Imported %1 tests, %2 vehicles and %3 employee lines. %4 rows were refused "
     "and %5 changed; they are listed in %6.",
     "%1 tests, %2 véhicules et %3 lignes d'employés importés. %4 lignes ont été "
     "refusées et %5 modifiées ; elles sont listées dans %6."}, // txtParadoxImported
    {"Der Drucker konnte den Druckauftrag nicht beginnen.",
     "The printer could not start the print job.",
     "L'imprimante n'a pas pu commencer la tâche d'impression."}, // txtPrintJobNotStarted
    {"Der Drucker konnte den Druckauftrag nicht abschließen.",
     "The printer could not finish the print job.",
     "L'imprimante n'a pas pu terminer la tâche d'impression."}, // txtPrintJobNotFinished
    {"Es gibt keinen gespeicherten Test %1, dessen Druckdaten geschrieben werden "
     "könnten.",
     "There is no stored test %1 whose print data could be written.",
     "Il n'y a pas de test enregistré %1 dont les données d'impression pourraient "
     "être écrites."}, // txtNoTestForPrintData
    {"%1 kann nicht geschrieben werden: %2", "Cannot write %1: %2",
     "Impossible d'écrire %1 : %2"}, // txtCannotWrite
    {"Die Mitarbeiterzeilen umfassen %1 Zeilen, so viele, wie ein Test nennen "
     "kann; bitte eine ändern oder löschen, statt eine weitere anzufügen.",
     "The employee lines hold %1 lines, as many as a test can name; change or "
     "delete one instead of adding another.",
     "Les lignes d'employés comptent %1 lignes, autant qu'un test peut en "
     "désigner ; modifiez-en ou supprimez-en une au lieu d'en ajouter une autre."}, // txtEmployeeLinesFull
    {"Die Mitarbeiterzeile %1 steht nicht mehr in der Tabelle.",
     "The employee line %1 is no longer in the table.",
     "La ligne d'employé %1 n'est plus dans la table."}, // txtEmployeeLineGone
    {"Der Test %1 ist nicht mehr in der Datenbank.", "The test %1 is no longer in the database.",
     "Le test %1 n'est plus dans la base de données."}, // txtTestGone
    {"Das Fahrzeug %1 ist nicht mehr in der Datenbank.",
     "The vehicle %1 is no longer in the database.",
     "Le véhicule %1 n'est plus dans la base de données."}, // txtVehicleGone
    {"Der gespeicherte Test %1 ist nicht mehr in der Datenbank.",
     "The stored test %1 is no longer in the database.",
     "Le test enregistré %1 n'est plus dans la base de données."}, // txtStoredTestGone
    {"Druckdaten", "Print data", "Données d'impression"},          // txtPrintDataTitle
    {"Kurvendaten", "Curve data", "Données des courbes"},          // txtCurveDataTitle
    {"%1 Abschnitt %2, Zeile %3 \"%4\": %5", "%1 section %2, line %3 \"%4\": %5",
     "%1 section %2, ligne %3 « %4 » : %5"},       // txtPlaceInStoredText
    {"Test %1, %2", "Test %1, %2", "Test %1, %2"}, // txtPlaceInTest
    {"'%1' ist kein gültiger Gleitkommawert", "'%1' is not a valid floating point value",
     "'%1' n'est pas une valeur à virgule flottante valide"}, // txtNotAFloat
    {"'%1' ist kein gültiger ganzzahliger Wert", "'%1' is not a valid integer value",
     "'%1' n'est pas une valeur entière valide"}, // txtNotAnInteger
    {"Test %1 ist nicht mehr gespeichert", "Test %1 is no longer stored",
     "Le test %1 n'est plus enregistré"}, // txtTestNoLongerStored
    {"%1 ist größer, als eine Datei der Station sein kann",
     "%1 is larger than a station file can be",
     "%1 est plus grand qu'un fichier de station ne peut l'être"}, // txtStationFileTooLarge
    {"Der Alias %1 ist die Server-Datenbank %2, die kovactl nicht sichert; "
     "sichern Sie sie auf dem Server mit pg_dump (%3) und stellen Sie sie mit "
     "pg_restore --dbname=DATABASE kova.dump in einer leeren Datenbank wieder her",
     "The alias %1 is the server database %2, which kovactl does not back up; "
     "back it up on the server with pg_dump (%3) and restore it into an empty "
     "database with pg_restore --dbname=DATABASE kova.dump",
     "L'alias %1 est la base de données serveur %2, que kovactl ne sauvegarde pas "
     "; sauvegardez-la sur le serveur avec pg_dump (%3) et restaurez-la dans une "
     "base vide avec pg_restore --dbname=DATABASE kova.dump"},    // txtPgDumpAdvice
    {"%1 ist ein Ordner", "%1 is a folder", "%1 est un dossier"}, // txtIsAFolder
    {"Der Ordner %1 existiert nicht", "The folder %1 does not exist",
     "Le dossier %1 n'existe pas"}, // txtFolderMissing
    {"%1 ist die Datenbank der Station selbst", "%1 is the station's database itself",
     "%1 est la base de données même de la station"}, // txtBackupIsTheDatabase
    {"Die Station %1 ist kein Ordner", "The station %1 is not a folder",
     "La station %1 n'est pas un dossier"}, // txtStationNotAFolder
    {"Die Station %1 ist nicht leer; eine Sicherung wird nur in eine leere "
     "Station zurückgespielt",
     "The station %1 is not empty; a backup is restored into an empty station only",
     "La station %1 n'est pas vide ; une sauvegarde n'est restaurée que dans une "
     "station vide"},                                                      // txtStationNotEmpty
    {"%1 ist keine Datei", "%1 is not a file", "%1 n'est pas un fichier"}, // txtNotAFile
    {"%1 existiert nicht", "%1 does not exist", "%1 n'existe pas"},        // txtDoesNotExist
    {"%1 ist keine Datensicherung einer KOVA-Station: %2", "%1 is not a KOVA station backup: %2",
     "%1 n'est pas une sauvegarde de station KOVA : %2"}, // txtNotABackup
    {"die Integritätsprüfung meldet %1", "the integrity check says %1",
     "le contrôle d'intégrité indique %1"}, // txtIntegrityCheckSays
    {"das Format \"%1\" ist unbekannt", "format \"%1\" is not known",
     "le format « %1 » est inconnu"}, // txtBackupFormatUnknown
    {"sie enthält die Datei \"%1\", die keine Datei der Station ist",
     "it holds the file \"%1\", which is not a station file",
     "elle contient le fichier « %1 », qui n'est pas un fichier de station"}, // txtBackupForeignFile
    {"Der Ordner der Station %1 kann nicht angelegt werden", "Cannot create the station folder %1",
     "Impossible de créer le dossier de station %1"}, // txtCannotCreateStationFolder
    {"%1 kann nicht nach %2 kopiert werden", "Cannot copy %1 into %2",
     "Impossible de copier %1 dans %2"}, // txtCannotCopyInto
    {"%1 liegt außerhalb der Station", "%1 lies outside the station",
     "%1 se trouve en dehors de la station"}, // txtOutsideTheStation
    {"%1: die Station %2 ist kein absoluter Pfad", "%1: the station %2 is not an absolute path",
     "%1 : la station %2 n'est pas un chemin absolu"}, // txtStationNotAbsolute
    {"die Datenbank %1 ist schreibgeschützt; die Fahrzeugzeile von \"%2\" wurde "
     "nicht aktualisiert",
     "the database %1 is read-only; the vehicle row of \"%2\" was not brought up to "
     "date",
     "la base de données %1 est en lecture seule ; la ligne du véhicule « %2 » "
     "n'a pas été mise à jour"}, // txtVehicleRowNotUpdated
    {"Es gibt keinen Test mit der Id %1.", "There is no test with Id %1.",
     "Il n'y a pas de test avec l'Id %1."}, // txtNoTestWithId
    {"Das Arbeitsverzeichnis %1 ist kein Ordner.", "The working directory %1 is not a folder.",
     "Le répertoire de travail %1 n'est pas un dossier."}, // txtWorkDirNotAFolder
    {"Das Arbeitsverzeichnis %1 existiert nicht.", "The working directory %1 does not exist.",
     "Le répertoire de travail %1 n'existe pas."}, // txtWorkDirMissing
    {"Der Test %1 hat kein Kennzeichen und kann nicht abgelegt werden.",
     "The test %1 has no registration and cannot be filed.",
     "Le test %1 n'a pas d'immatriculation et ne peut pas être classé."}, // txtCannotFileTest
    {"%1 ist ein Ordner, keine Datei mit Bytes der Prüfstraße und keine serielle "
     "Schnittstelle",
     "%1 is a folder, not a file of lane bytes or a serial device",
     "%1 est un dossier, pas un fichier d'octets de la ligne d'essai ni un port "
     "série"}, // txtImportSourceIsAFolder
    {"Es gibt keine Datei und keine serielle Schnittstelle %1",
     "There is no file or serial device %1",
     "Il n'y a pas de fichier ni de port série %1"}, // txtNoFileOrDevice
    {"Die serielle Schnittstelle %1 kann nicht geöffnet werden", "Cannot open the serial port %1",
     "Impossible d'ouvrir le port série %1"}, // txtCannotOpenPort
    {"ein unvollständiger Test am Ende wurde verworfen (%1 Bytes)",
     "an unfinished test at the end was dropped (%1 bytes)",
     "un test inachevé à la fin a été abandonné (%1 octets)"},    // txtUnfinishedTestDropped
    {"kein Test gefunden", "no test found", "aucun test trouvé"}, // txtNoTestFound
    {"%1 Tests konnten nicht gespeichert werden", "%1 tests could not be stored",
     "%1 tests n'ont pas pu être enregistrés"}, // txtTestsCouldNotBeStored
    {"Der Alias %1 ist keine lokale Datenbank; migrate kopiert aus einer lokalen",
     "The alias %1 is not a local database; migrate copies from a local one",
     "L'alias %1 n'est pas une base de données locale ; migrate copie depuis une "
     "base locale"}, // txtAliasNotLocal
    {"Der Treiber \"%1\" des Alias %2 wird nicht unterstützt",
     "The driver \"%1\" of the alias %2 is not supported",
     "Le pilote « %1 » de l'alias %2 n'est pas pris en charge"}, // txtAliasDriverNotSupported
    {"Der Alias %1 hat keinen Pfad", "The alias %1 has no path",
     "L'alias %1 n'a pas de chemin"}, // txtAliasHasNoPath
    {"Der Datenbankordner %1 kann nicht angelegt werden", "Cannot create the database folder %1",
     "Impossible de créer le dossier de la base de données %1"}, // txtCannotCreateDatabaseFolder
    {"Der Datenbanktreiber %1 ist nicht installiert (Qt-SQL-Plugin %2)",
     "The database driver %1 is not installed (Qt SQL plugin %2)",
     "Le pilote de base de données %1 n'est pas installé (module Qt SQL %2)"}, // txtDatabaseDriverMissing
    {"die Datenbank %1 ist schreibgeschützt und hat den Index %2 dieser Version "
     "nicht; ihre Tests werden ohne ihn gelesen, langsamer",
     "the database %1 is read-only and lacks the index %2 of this release; its "
     "tests are read without it, more slowly",
     "la base de données %1 est en lecture seule et n'a pas l'index %2 de cette "
     "version ; ses tests sont lus sans lui, plus lentement"}, // txtMissingIndex
    {"die Datenbank %1 ist schreibgeschützt und hat die Indizes %2 dieser Version "
     "nicht; ihre Tests werden ohne sie gelesen, langsamer",
     "the database %1 is read-only and lacks the indexes %2 of this release; its "
     "tests are read without them, more slowly",
     "la base de données %1 est en lecture seule et n'a pas les index %2 de cette "
     "version ; ses tests sont lus sans eux, plus lentement"}, // txtMissingIndexes
    {"%1 ist kein gültiger ganzzahliger Wert", "%1 is not a valid integer value",
     "%1 n'est pas une valeur entière valide"}, // txtOutOfIntegerRange
    {"Das Feld '%1' kann nicht geändert werden", "Field '%1' cannot be modified",
     "Le champ '%1' ne peut pas être modifié"}, // txtFieldNotModifiable
    {"'%1' ist kein gültiges Datum", "'%1' is not a valid date",
     "'%1' n'est pas une date valide"}, // txtNotADate
    {"'%1' ist keine gültige Uhrzeit", "'%1' is not a valid time",
     "'%1' n'est pas une heure valide"}, // txtNotATime
    {"Die Tabelle %1 ist nicht geöffnet", "Table %1 is not open",
     "La table %1 n'est pas ouverte"}, // txtTableNotOpen
    {"Filter nicht unterstützt: %1", "Filter not supported: %1",
     "Filtre non pris en charge : %1"}, // txtFilterNotSupported
    {"Die Tabelle %1 hat keine aktuelle Zeile zum Bearbeiten",
     "Table %1 has no current row to edit",
     "La table %1 n'a pas de ligne courante à modifier"}, // txtNoRowToEdit
    {"Die Tabelle %1 ist nicht im Bearbeitungs- oder Anfügemodus",
     "Table %1 is not in edit or append mode",
     "La table %1 n'est pas en mode modification ou ajout"}, // txtNotEditing
    {"Die Tabelle %1 hat keine angefügte Zeile mit eigenem Schlüssel",
     "Table %1 has no appended row with its own key",
     "La table %1 n'a pas de ligne ajoutée avec sa propre clé"}, // txtNoAppendedRowWithKey
    {"Die bearbeitete Zeile ist nicht mehr in der Tabelle %1",
     "The row being edited is no longer in table %1",
     "La ligne en cours de modification n'est plus dans la table %1"}, // txtEditedRowGone
    {"Die Tabelle %1 hat keine aktuelle Zeile zum Löschen", "Table %1 has no current row to delete",
     "La table %1 n'a pas de ligne courante à supprimer"}, // txtNoRowToDelete
    {"Das Feld '%1' gibt es in der Tabelle %2 nicht", "Field '%1' not found in table %2",
     "Champ '%1' introuvable dans la table %2"}, // txtFieldNotInTable
    {"Das Feld '%1' gibt es nicht", "Field '%1' not found",
     "Champ '%1' introuvable"}, // txtFieldNotFound
    {"%1: das Feld %2 der Zeile %3 weicht in %4 ab", "%1: field %2 of the row %3 differs in %4",
     "%1 : le champ %2 de la ligne %3 diffère dans %4"}, // txtMigratedFieldDiffers
    {"%1: %2 Zeilen in %3, %4 kopiert, %5 in %6", "%1: %2 rows in %3, %4 copied, %5 in %6",
     "%1 : %2 lignes dans %3, %4 copiées, %5 dans %6"}, // txtMigratedRowCounts
    {"%1: in %2 fehlen Zeilen", "%1: rows missing in %2",
     "%1 : des lignes manquent dans %2"}, // txtMigratedRowsMissing
    {"%1 kann nicht in sich selbst kopiert werden", "%1 cannot be copied into itself",
     "%1 ne peut pas être copié dans lui-même"}, // txtCopiedIntoItself
    {"Die Tabelle %1 von %2 enthält schon %3 Zeilen; Tests werden nur in leere "
     "Tabellen kopiert",
     "The table %1 of %2 already holds %3 rows; tests are copied into empty "
     "tables only",
     "La table %1 de %2 contient déjà %3 lignes ; les tests ne sont copiés que "
     "dans des tables vides"}, // txtTargetTableNotEmpty
    {"%1: die Zeile %2 fehlt in %3", "%1: the row %2 is missing in %3",
     "%1 : la ligne %2 manque dans %3"}, // txtMigratedRowMissing
    {"%1: %2 Zeilen aus %3 geprüft, %4 in %5", "%1: %2 rows from %3 checked, %4 in %5",
     "%1 : %2 lignes de %3 vérifiées, %4 dans %5"}, // txtCheckedRowCounts
    {"es ist ein FIFO, keine gewöhnliche Datei", "it is a FIFO, not a regular file",
     "c'est un FIFO, pas un fichier ordinaire"}, // txtItIsAFifo
    {"es ist ein Gerät, keine gewöhnliche Datei", "it is a device, not a regular file",
     "c'est un périphérique, pas un fichier ordinaire"}, // txtItIsADevice
    {"es ist ein Ordner, keine gewöhnliche Datei", "it is a folder, not a regular file",
     "c'est un dossier, pas un fichier ordinaire"}, // txtItIsAFolder
    {"es ist ein Socket, keine gewöhnliche Datei", "it is a socket, not a regular file",
     "c'est un socket, pas un fichier ordinaire"}, // txtItIsASocket
    {"es ist keine gewöhnliche Datei", "it is not a regular file",
     "ce n'est pas un fichier ordinaire"}, // txtNotARegularFile
    {"sie enthält mehr als %1 Bytes, mehr als jede solche Datei",
     "it holds more than %1 bytes, more than any such file",
     "il contient plus de %1 octets, plus que tout fichier de ce genre"}, // txtFileTooLong
    {"\"%1\" kann nicht gelesen werden: %2", "Cannot read \"%1\": %2",
     "Impossible de lire « %1 » : %2"}, // txtCannotReadFile
    {"\"%1\" kann nicht geschrieben werden: %2", "Cannot write \"%1\": %2",
     "Impossible d'écrire « %1 » : %2"}, // txtCannotWriteFile
    {"die Datei enthält %1 von %2 Bytes", "the file holds %1 of %2 bytes",
     "le fichier contient %1 octets sur %2"}, // txtFileHoldsFewerBytes
    {"Die eingebaute Sprachtabelle bleibt in Gebrauch.",
     "The built-in language table stays in use.",
     "La table de langues intégrée reste en usage."}, // txtBuiltinTableStays
    {"Der Befehl wird nicht ausgeführt.", "The command is not run.",
     "La commande n'est pas exécutée."},                                   // txtCommandNotRun
    {"%1, Zeile %2: %3 %4", "%1, line %2: %3 %4", "%1, ligne %2 : %3 %4"}, // txtLanguageFileFault
    {"%1: %2. %3", "%1: %2. %3", "%1 : %2. %3"},                           // txtLanguageFileUnread
    {"Die Zeile ist kein UTF-8-Text.", "The line is not UTF-8 text.",
     "La ligne n'est pas du texte UTF-8."}, // txtLineNotUtf8
    {"%1 durch Tabulatoren getrennte Zellen statt %2 (Zeilenname, Deutsch, "
     "Englisch, dritte Sprache).",
     "%1 cells separated by tabs instead of %2 (row name, German, English, third "
     "language).",
     "%1 cellules séparées par des tabulations au lieu de %2 (nom de ligne, "
     "allemand, anglais, troisième langue)."}, // txtLanguageFileCells
    {"Die erste Zeile ist die Kopfzeile (Zeile, Deutsch, Englisch, dritte "
     "Sprache), nicht die Zeile \"%1\".",
     "The first line is the header (row, German, English, third language), not "
     "the row \"%1\".",
     "La première ligne est l'en-tête (ligne, allemand, anglais, troisième "
     "langue), pas la ligne « %1 »."}, // txtLanguageFileNoHeader
    {"Die Sprachtabelle hat keine Zeile \"%1\".", "The language table has no row \"%1\".",
     "La table de langues n'a pas de ligne « %1 »."}, // txtLanguageFileUnknownRow
    {"Die Zeile \"%1\" wird zweimal genannt.", "The row \"%1\" is named twice.",
     "La ligne « %1 » est nommée deux fois."}, // txtLanguageFileRowTwice
    {"Die Datei ist leer; sie braucht mindestens ihre Kopfzeile.",
     "The file is empty; it needs at least its header line.",
     "Le fichier est vide ; il lui faut au moins sa ligne d'en-tête."}, // txtLanguageFileEmpty
    {"Der Drucker meldet keine Auflösung (%1 x %2 dpi).",
     "The printer reports no resolution (%1 x %2 dpi).",
     "L'imprimante n'indique pas de résolution (%1 x %2 dpi)."}, // txtPrinterNoResolution
    {"Das Berichtsbild %1 ist unvollständig: %2 von %3 Bytes.",
     "The report picture %1 is cut short: %2 of %3 bytes.",
     "L'image de rapport %1 est tronquée : %2 octets sur %3."}, // txtPictureCutShort
    {"Das Berichtsbild %1 fehlt oder kann nicht gelesen werden.",
     "The report picture %1 is missing or cannot be read.",
     "L'image de rapport %1 manque ou ne peut pas être lue."}, // txtPictureUnreadable
    {"Kein Speicher für eine Seite von %1 x %2 Pixeln.", "No memory for a page of %1 x %2 pixels.",
     "Pas de mémoire pour une page de %1 x %2 pixels."}, // txtNoMemoryForPage
    {"die Seite konnte nicht als PNG kodiert werden", "the page could not be encoded as PNG",
     "la page n'a pas pu être encodée en PNG"}, // txtPngNotEncoded
    {"Das PDF-Dokument %1 kann nicht begonnen werden.", "Cannot start the PDF document %1.",
     "Impossible de commencer le document PDF %1."}, // txtPdfNotStarted
    {"Das PDF-Dokument %1 kann nicht abgeschlossen werden.", "Cannot finish the PDF document %1.",
     "Impossible de terminer le document PDF %1."}, // txtPdfNotFinished
    {"Ein Bericht wird mit %1 bis %2 dpi erzeugt, nicht mit %3.",
     "A report is rendered at %1 to %2 dpi, not %3.",
     "Un rapport est rendu entre %1 et %2 dpi, pas à %3."}, // txtDpiOutOfRange
    {"Der Bericht kann nicht nach %1 gehen: %2.", "The report cannot go to %1: %2.",
     "Le rapport ne peut pas aller vers %1 : %2."}, // txtReportCannotGoTo
    {"es ist die Datenbank in Gebrauch", "it is the database in use",
     "c'est la base de données en cours d'utilisation"}, // txtIsTheDatabaseInUse
    {"Die serielle Schnittstelle %1 kann nicht geöffnet werden: Zugriff "
     "verweigert. Bitte den Benutzer in die Gruppe dialout aufnehmen und neu "
     "anmelden.",
     "The serial port %1 cannot be opened: permission denied. Add the user to the "
     "group dialout and log in again.",
     "Le port série %1 ne peut pas être ouvert : accès refusé. Ajoutez "
     "l'utilisateur au groupe dialout et reconnectez-vous."}, // txtPortPermission
    {"Die serielle Schnittstelle %1 kann nicht geöffnet werden: Zugriff "
     "verweigert. Bitte den Benutzer %2 in die Gruppe dialout aufnehmen und neu "
     "anmelden.",
     "The serial port %1 cannot be opened: permission denied. Add the user %2 to "
     "the group dialout and log in again.",
     "Le port série %1 ne peut pas être ouvert : accès refusé. Ajoutez "
     "l'utilisateur %2 au groupe dialout et reconnectez-vous."}, // txtPortPermissionUser
    {"%1 ist keine Paradox-Tabelle: %2", "%1 is not a Paradox table: %2",
     "%1 n'est pas une table Paradox : %2"}, // txtNotAParadoxTable
    {"%1 kann nicht gelesen werden: %2", "%1 cannot be read: %2",
     "%1 ne peut pas être lu : %2"},                                      // txtCannotBeRead
    {"kein Speicher mehr frei", "out of memory", "mémoire insuffisante"}, // txtOutOfMemory
    {"%1 ist nicht die Blob-Datei einer Paradox-Tabelle",
     "%1 is not the blob file of a Paradox table",
     "%1 n'est pas le fichier blob d'une table Paradox"}, // txtNotABlobFile
    {"%1: die Blob-Datei %2 fehlt daneben; sie enthält die Daten des Feldes %3",
     "%1: the blob file %2 is missing beside it; it holds the data of the field %3",
     "%1 : le fichier blob %2 manque à côté ; il contient les données du champ %3"}, // txtBlobFileMissing
    {"%1 kann nicht geschrieben werden: %2", "%1 cannot be written: %2",
     "%1 ne peut pas être écrit : %2"}, // txtCannotBeWritten
    {"Die Tabellen in %1 werden von einem Programm der alten Installation benutzt "
     "(Sperrdatei %2). Bitte das Programm schließen und es erneut versuchen; eine "
     "Sperrdatei, die ein Programm beim Beenden zurückgelassen hat, darf gelöscht "
     "werden, sobald keines mehr läuft.",
     "The tables in %1 are in use by a program of the old installation (lock file "
     "%2). Close it and try again; a lock file that a program left behind when it "
     "ended may be deleted once none of them runs.",
     "Les tables de %1 sont utilisées par un programme de l'ancienne installation "
     "(fichier de verrou %2). Fermez-le et réessayez ; un fichier de verrou "
     "laissé par un programme à sa fin peut être supprimé une fois qu'aucun ne "
     "tourne plus."}, // txtParadoxTablesLocked
    {"Die Übernahme wurde abgebrochen; nichts wurde gespeichert",
     "The import was cancelled; nothing was stored",
     "L'importation a été annulée ; rien n'a été enregistré"},               // txtImportCancelled
    {"%1 ist kein Ordner", "%1 is not a folder", "%1 n'est pas un dossier"}, // txtNotAFolder
    {"%1 enthält keine Tabelle %2", "%1 holds no table %2",
     "%1 ne contient pas de table %2"}, // txtHoldsNoTable
    {"%1 fehlt: seine Tabelle bleibt leer", "%1 is missing: its table stays empty",
     "%1 manque : sa table reste vide"}, // txtParadoxTableMissing
    {"%1 hält seine Texte in Codepage %2; diese Übernahme liest 1250, 1251 und "
     "1252",
     "%1 holds its texts in code page %2; this import reads 1250, 1251 and 1252",
     "%1 contient ses textes dans la page de codes %2 ; cette importation lit "
     "1250, 1251 et 1252"}, // txtParadoxCodePage
    {"%1 hat kein Feld %2: es bleibt leer", "%1 has no field %2: it stays empty",
     "%1 n'a pas de champ %2 : il reste vide"}, // txtParadoxFieldMissing
    {"%1: das Feld %2 wird nicht übernommen", "%1: the field %2 is not copied",
     "%1 : le champ %2 n'est pas copié"},       // txtParadoxFieldNotCopied
    {"Datensicherung", "Backup", "Sauvegarde"}, // txtBackupTitle
    {"Datenbank wird kopiert …", "Copying the database …",
     "Copie de la base de données …"}, // txtBackupCopyingDatabase
    {"Stationsdateien …", "Station files …", "Fichiers de la station …"}, // txtBackupStationFiles
    {"%1 Tests und %2 Stationsdateien gesichert in %3 (%4 Bytes)",
     "%1 tests and %2 station files backed up into %3 (%4 bytes)",
     "%1 tests et %2 fichiers de station sauvegardés dans %3 (%4 octets)"}, // txtBackupDone
    {"KOVA-Datensicherung (*.kovabackup);;Alle Dateien (*)",
     "KOVA backup (*.kovabackup);;All files (*)",
     "Sauvegarde KOVA (*.kovabackup);;Tous les fichiers (*)"}, // txtBackupFileFilter
    {"Daten&sicherung…", "&Backup…", "&Sauvegarde…"},          // txtMenuBackup
    {"Die Beurteilung von Test %1 konnte nicht gespeichert werden: %2",
     "The judgement of test %1 could not be kept: %2",
     "Le jugement du test %1 n'a pas pu être conservé : %2"}, // txtJudgementNotKept
    {"Der Zeitraum vom %1 bis %2 ist kein Zeitraum", "The period from %1 to %2 is not a period",
     "La période du %1 au %2 n'est pas une période"}, // txtStatsNotAPeriod
    {"Die Datenbank %1 ist schreibgeschützt und hat keine gespeicherten Beurteilungen: ihre "
     "Statistik kann nicht gezählt werden",
     "The database %1 is read-only and has no kept judgements: its statistics cannot be counted",
     "La base de données %1 est en lecture seule et n'a pas de jugements conservés : ses "
     "statistiques ne peuvent pas être comptées"}, // txtStatsReadOnlyDatabase
    {"Suchen:", "Find:", "Chercher :"},            // txtFilterLabel
    {"Teil von Kennzeichen, Name oder Auftrags-Nr.", "Part of registration, name or order no.",
     "Partie d'immatriculation, de nom ou de n° de commande"}, // txtFilterHint
    {"von", "from", "du"},                                     // txtFilterFrom
    {"bis", "to", "au"},                                       // txtFilterTo
    {"Gefilterte Liste – nicht alle Tests", "Filtered list – not all tests",
     "Liste filtrée – pas tous les tests"},                                  // txtFilterNarrowed
    {"Alle zeigen", "Show all", "Tout afficher"},                            // txtFilterShowAll
    {"Ergebnis", "Result", "Résultat"},                                      // txtColResult
    {"%1: %2", "%1: %2", "%1 : %2"},                                         // txtStatusPort
    {"offen", "open", "ouvert"},                                             // txtPortOpen
    {"wartet auf das Gerät", "waiting for the device", "attend l'appareil"}, // txtPortWaiting
    {"keine Berechtigung", "no permission", "pas d'autorisation"},           // txtPortNoPermission
    {"geschlossen", "closed", "fermé"},                                      // txtPortClosed
    {"Letzter Test %1", "Last test %1", "Dernier test %1"},                  // txtStatusLastTest
    {"noch kein Test empfangen", "no test received yet", "aucun test reçu"}, // txtStatusNoTest
    {"Test wird empfangen … %1 KB", "Test being received … %1 KB",
     "Réception d'un test … %1 Ko"},                                 // txtStatusReceiving
    {"Drucker: %1, %2", "Printer: %1, %2", "Imprimante : %1, %2"},   // txtStatusPrinter
    {"Datenbank: %1", "Database: %1", "Base de données : %1"},       // txtStatusDatabase
    {"Standarddrucker", "default printer", "imprimante par défaut"}, // txtStatusDefaultPrinter
    {"Größe und Lage des Fensters konnten nicht in %1 gespeichert werden.",
     "The window's size and place could not be saved in %1.",
     "La taille et la position de la fenêtre n'ont pas pu être enregistrées dans "
     "%1."},                                                   // txtWindowPlaceNotSaved
    {"Prüfcode", "Verification code", "Code de vérification"}, // txtVerificationCode
    {"Prüfcode auf Berichten drucken", "Print verification code on reports",
     "Imprimer le code de vérification sur les rapports"}, // txtMenuPrintCodes
    {"Prüfcode prüfen …", "Check verification code …",
     "Vérifier un code de vérification …"}, // txtMenuCheckCode
    {"Test %1 (%2, %3 %4) ist unverändert seit Journaleintrag %5.",
     "Test %1 (%2, %3 %4) is unchanged since journal entry %5.",
     "Le test %1 (%2, %3 %4) est inchangé depuis l'entrée de journal %5."}, // txtCodeUnchanged
    {"Test %1 (%2, %3 %4) wurde seit Journaleintrag %5 geändert: %6",
     "Test %1 (%2, %3 %4) was changed since journal entry %5: %6",
     "Le test %1 (%2, %3 %4) a été modifié depuis l'entrée de journal %5 : %6"}, // txtCodeChanged
    {"über das Programm (im Journal): %1", "through the program (in the journal): %1",
     "par le programme (dans le journal) : %1"}, // txtCodeChangedByProgram
    {"am Programm vorbei (nicht im Journal): %1",
     "behind the program's back (not in the journal): %1",
     "à l'insu du programme (hors journal) : %1"}, // txtCodeChangedBehindBack
    {"Kein Test hat den Prüfcode %1.", "No test has the verification code %1.",
     "Aucun test n'a le code de vérification %1."}, // txtCodeUnknown
    {"Der Journaleintrag %1, aus dem der Prüfcode %2 stammt, wurde verändert.",
     "The journal entry %1 that gives the verification code %2 was altered.",
     "L'entrée de journal %1 dont provient le code de vérification %2 a été altérée."}, // txtCodeEntryAltered
    {"Test %1 ist nicht mehr gespeichert (gelöscht seit Journaleintrag %2).",
     "Test %1 is no longer stored (deleted since journal entry %2).",
     "Le test %1 n'est plus enregistré (supprimé depuis l'entrée de journal %2)."}, // txtCodeTestGone
    {"Journal wird angelegt: %1 von %2 Zeilen übernommen",
     "Starting the journal: %1 of %2 rows taken over",
     "Création du journal : %1 lignes sur %2 reprises"}, // txtJournalTakeOver
    {"Berichte drucken keinen Prüfcode", "reports print no verification code",
     "les rapports n'impriment pas de code de vérification"}, // txtNoVerificationCodePrinted
    {"%1 kann nicht gestartet werden: %2", "cannot start %1: %2",
     "impossible de lancer %1 : %2"}, // txtKovactlCannotStart
};

} // namespace

// Builds a fresh table from BuiltinRows on each call. BuiltinEnglish keeps one such table in a
// function-local static, while ReportContext gets its own table from its member initializer. So
// later setText calls on a context's table leave unchanged the English that Say attaches.
LanguageTable LanguageTable::Builtin() {
    // Index i of this vector ends up holding the texts of LangRow i, because the rows are appended
    // in the array's order.
    std::vector<Row> rows;
    // The count is known in advance, so the vector is allocated once instead of growing while the
    // rows are appended.
    rows.reserve(LangRowCount);
    for (const BuiltinRow &row : BuiltinRows) {
        // Each literal is UTF-8, so fromUtf8 turns a cell such as "Straße" into the six characters
        // shown rather than reading the two bytes of ß as two separate characters. Spaces and "&"
        // accelerators pass through unchanged.
        rows.push_back({QString::fromUtf8(row.german), QString::fromUtf8(row.english),
                        QString::fromUtf8(row.french)});
    }
    // The constructor's resize changes nothing here, because BuiltinRows has exactly LangRowCount
    // entries.
    return LanguageTable(std::move(rows));
}

// Takes the rows by value and moves them in, so a caller that passes an rvalue hands over its
// vector without its texts being copied.
LanguageTable::LanguageTable(std::vector<Row> rows) : m_rows(std::move(rows)) {
    // Pads a shorter vector with default-constructed rows, or cuts a longer one, to exactly
    // LangRowCount rows, so text and setText find every LangRow in range. For example, given 10
    // rows, rows 0..9 keep their texts and every later row reads as a default Row. Rows past
    // LangRowCount are dropped.
    m_rows.resize(LangRowCount);
}

// Returns a reference into the table, not a copy. It stays valid while this table lives, and a
// setText on the same cell changes what it shows.
const QString &LanguageTable::text(LangRow row, int languageIndex) const {
    // Clamps before subtracting one, so any index maps to a column 0..2. ReportContext's
    // LanguageIndex of 0 before applyLanguage reads column 0 (German), 2 reads column 1 (English),
    // and 7 reads column 2.
    const int column = std::clamp(languageIndex, 1, 3) - 1;
    // at checks the row index against the number of rows, and after the constructor's resize every
    // LangRow below LangRowCount passes. The column needs no check after the clamp.
    return m_rows.at(static_cast<size_t>(row))[static_cast<size_t>(column)];
}

// Writes one cell in place, with the same clamp as text: an index of 0 writes the German cell and
// 9 the third-language cell, never a fourth column. References that text handed out earlier for
// this cell then show the new text.
void LanguageTable::setText(LangRow row, int languageIndex, const QString &text) {
    const int column = std::clamp(languageIndex, 1, 3) - 1;
    m_rows.at(static_cast<size_t>(row))[static_cast<size_t>(column)] = text;
}

// Chooses the variant from the German cell (language index 1) of row txtLangThird, the name of the
// third language, whichever language is current.
CountryVariant DeriveCountryVariant(const LanguageTable &table) {
    // Reading column 1 ties the choice to the German name alone. A table whose German cell says
    // "Polnisch" with a capital letter, or has a trailing space, does not match and falls through
    // to EU.
    const QString &third = table.text(txtLangThird, 1);
    // The comparison is exact and case-sensitive: only the cell "polnisch" selects PL.
    if (third == QLatin1String("polnisch"))
        return CountryVariant::PL;
    // Likewise, only the cell "russisch" selects RUS.
    if (third == QLatin1String("russisch"))
        return CountryVariant::RUS;
    // Every other cell, including the built-in "französisch" and an empty one, gives EU.
    return CountryVariant::EU;
}

// Maps a variant to the factor that ReportContext keeps as GravityFactor.
double GravityFactorOf(CountryVariant variant) {
    // Only PL gets 10.0. RUS and EU both get 9.81, the same value ReportContext starts with, so a
    // context that stays at EU keeps its initial factor.
    return variant == CountryVariant::PL ? 10.0 : 9.81;
}

// Returns a string literal with static storage, so the pointer stays valid for the whole run and
// is never to be freed.
const char *CountryVariantName(CountryVariant variant) {
    switch (variant) {
    case CountryVariant::PL:
        return "PL";
    case CountryVariant::RUS:
        return "RUS";
    case CountryVariant::EU:
        // EU breaks out to the return below. That return also names any value that matches no
        // case, such as one cast from an integer outside the enumeration.
        break;
    }
    return "EU";
}

// Returns a reference to one of three static layouts made on the first call, valid for the rest of
// the run.
const LanguageLayout &LayoutOfLanguage(int languageIndex) {
    // German, English (its "Left" and "Links"-column labels are longer), third language.
    static const LanguageLayout layouts[3] = {{0.0}, {0.2}, {0.0}};
    // Uses the same clamp as text, so index 2 gives the layout {0.2}. Index 1, index 3 and any
    // index outside 1..3 give {0.0}; an index of 0 therefore gets German's layout and 5 the third
    // language's.
    return layouts[std::clamp(languageIndex, 1, 3) - 1];
}
