#include "sprachen.h"

#include <algorithm>

namespace {

struct BuiltinRow {
    const char *german;
    const char *english;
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
     "Base de données inaccessible – nouvelle tentative …"},   // txtDatabaseUnreachable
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
};

} // namespace

LanguageTable LanguageTable::Builtin() {
    std::vector<Row> rows;
    rows.reserve(LangRowCount);
    for (const BuiltinRow &row : BuiltinRows) {
        rows.push_back({QString::fromUtf8(row.german), QString::fromUtf8(row.english),
                        QString::fromUtf8(row.french)});
    }
    return LanguageTable(std::move(rows));
}

LanguageTable::LanguageTable(std::vector<Row> rows) : m_rows(std::move(rows)) {
    m_rows.resize(LangRowCount);
}

const QString &LanguageTable::text(LangRow row, int languageIndex) const {
    const int column = std::clamp(languageIndex, 1, 3) - 1;
    return m_rows.at(static_cast<size_t>(row))[static_cast<size_t>(column)];
}

void LanguageTable::setText(LangRow row, int languageIndex, const QString &text) {
    const int column = std::clamp(languageIndex, 1, 3) - 1;
    m_rows.at(static_cast<size_t>(row))[static_cast<size_t>(column)] = text;
}

CountryVariant DeriveCountryVariant(const LanguageTable &table) {
    const QString &third = table.text(txtLangThird, 1);
    if (third == QLatin1String("polnisch"))
        return CountryVariant::PL;
    if (third == QLatin1String("russisch"))
        return CountryVariant::RUS;
    return CountryVariant::EU;
}

double GravityFactorOf(CountryVariant variant) {
    return variant == CountryVariant::PL ? 10.0 : 9.81;
}

const char *CountryVariantName(CountryVariant variant) {
    switch (variant) {
    case CountryVariant::PL:
        return "PL";
    case CountryVariant::RUS:
        return "RUS";
    case CountryVariant::EU:
        break;
    }
    return "EU";
}

const LanguageLayout &LayoutOfLanguage(int languageIndex) {
    // German, English (its "Left" and "Links"-column labels are longer), third language.
    static const LanguageLayout layouts[3] = {{0.0}, {0.2}, {0.0}};
    return layouts[std::clamp(languageIndex, 1, 3) - 1];
}
