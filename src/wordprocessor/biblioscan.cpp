/*
 * Guesses the fields of a reference from a web page's address, title and text, and writes a guess
 * only into a field that is still blank. FillFromPage takes the address first, derives the site's
 * name from it, then the title, and hands the text on to RetrieveAuthorAndPubDate. There the text
 * and an upper-case copy of equal length are searched side by side, so a position found in one is
 * valid in the other. The publisher comes first, then the author, then the date, because the
 * author search may move the marker that the date search starts from, and the date's place in turn
 * helps to find a name when no byline did.
 */
#include "biblioscan.h"

#include "platform/asciichars.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cstdlib>

namespace BiblioScan {
namespace {

// Stands for "no position yet". It is larger than positions in a page's text, so a plain less-than
// test lets the first real hit win.
constexpr int kNone = 99999999;
// Biblio::Missing knows this text, so a field that holds it is left out of the printed entry.
// Comparisons in this file use this exact spelling.
const QString kNotFound = QStringLiteral("(not found)");

// The known given names, each between dots. Two dots in a row are an empty place, so an empty
// word counts as known too.
const char *const kFirstNames =
    ".EDMUND..JAMES.JOHN.ROBERT.MICHAEL.WILLIAM.DAVID.RICHARD.CHARLES.JOSEPH.THOMAS.CHRISTOPHER.DANIEL..P"
    "AUL.MARK.DONALD.GEORGE.KENNETH.STEVEN.EDWARD.BRIAN.RONALD.RON.ANTHONY.KEVIN..JASON.MATTHEW.GARY.TIMO"
    "THY.JOSE.LARRY.JEFFREY.FRANK.SCOTT.ERIC.STEPHEN.ANDREW..RAYMOND.GREGORY.JOSHUA.JERRY.DENNIS.WALTER.P"
    "ATRICK.PETER.HAROLD.DOUGLAS.HENRY.CARL..ARTHUR.RYAN.ROGER.JOE.JUAN.JACK.ALBERT.JONATHAN.JUSTIN.TERRY"
    ".GERALD.KEITH..SAMUEL.WILLIE.RALPH.LAWRENCE.NICHOLAS.ROY.BENJAMIN.BRUCE.BRANDON.ADAM.HARRY.FRED..WAY"
    "NE.BILLY.STEVE.LOUIS.JEREMY.AARON.RANDY.HOWARD.EUGENE.CARLOS.RUSSELL.BOBBY..VICTOR.MARTIN.ERNEST.PHI"
    "LLIP.TODD.JESSE.CRAIG.ALAN.SHAWN.CLARENCE.SEAN.PHILIP..CHRIS.JOHNNY.EARL.JIMMY.ANTONIO.DANNY.BRYAN.T"
    "ONY.LUIS.MIKE.STANLEY.LEONARD..NATHAN.DALE.MANUEL.RODNEY.CURTIS.NORMAN.ALLEN.MARVIN.VINCENT.GLENN.JE"
    "FFERY.TRAVIS..JEFF.CHAD.JACOB.LEE.MELVIN.ALFRED.KYLE.FRANCIS.BRADLEY.JESUS.HERBERT.FREDERICK..RAY.JO"
    "EL.EDWIN.DON.EDDIE.RICKY.TROY.RANDALL.BARRY.ALEXANDER.BERNARD.MARIO..LEROY.FRANCISCO.MARCUS.MICHEAL."
    "THEODORE.CLIFFORD.MIGUEL.OSCAR.JAY.JIM.TOM.CALVIN..ALEX.JON.RONNIE.BILL.LLOYD.TOMMY.LEON.DEREK.WARRE"
    "N.DARRELL.JEROME.FLOYD..LEO.ALVIN.TIM.WESLEY.GORDON.DEAN.GREG.JORGE.DUSTIN.PEDRO.DERRICK.DAN..LEWIS."
    "ZACHARY.COREY.HERMAN.MAURICE.VERNON.ROBERTO.CLYDE.GLEN.HECTOR.SHANE.RICARDO..SAM.RICK.LESTER.BRENT.R"
    "AMON.CHARLIE.TYLER.GILBERT.GENE.MARC.REGINALD.RUBEN..BRETT.ANGEL.NATHANIEL.RAFAEL.LESLIE.EDGAR.MILTO"
    "N.RAUL.BEN.CHESTER.CECIL.DUANE..FRANKLIN.ANDRE.ELMER.BRAD.GABRIEL.RON.MITCHELL.ROLAND.ARNOLD.HARVEY."
    "JARED.ADRIAN..KARL.CORY.CLAUDE.ERIK.DARRYL.JAMIE.NEIL.JESSIE.CHRISTIAN.JAVIER.FERNANDO.CLINTON..TED."
    "MATHEW.TYRONE.DARREN.LONNIE.LANCE.CODY.JULIO.KELLY.KURT.ALLAN.NELSON..GUY.CLAYTON.HUGH.MAX.DWAYNE.DW"
    "IGHT.ARMANDO.FELIX.JIMMIE.EVERETT.JORDAN.IAN..WALLACE.KEN.BOB.JAIME.CASEY.ALFREDO.ALBERTO.DAVE.IVAN."
    "JOHNNIE.SIDNEY.BYRON..JULIAN.ISAAC.MORRIS.CLIFTON.WILLARD.DARYL.ROSS.VIRGIL.ANDY.MARSHALL.SALVADOR.P"
    "ERRY..KIRK.SERGIO.MARION.TRACY.SETH.KENT.TERRANCE.RENE.EDUARDO.TERRENCE.ENRIQUE.FREDDIE.WADE..MARY.P"
    "ATRICIA.LINDA.BARBARA.ELIZABETH.JENNIFER.MARIA.SUSAN.MARGARET.DOROTHY.LISA.NANCY..KAREN.BETTY.HELEN."
    "SANDRA.DONNA.CAROL.RUTH.SHARON.MICHELLE.LAURA.SARAH.KIMBERLY..DEBORAH.JESSICA.SHIRLEY.CYNTHIA.ANGELA"
    ".MELISSA.BRENDA.AMY.ANNA.REBECCA.VIRGINIA.KATHLEEN..PAMELA.MARTHA.DEBRA.AMANDA.STEPHANIE.CAROLYN.CHR"
    "ISTINE.MARIE.JANET.CATHERINE.FRANCES.ANN..JOYCE.DIANE.ALICE.JULIE.HEATHER.TERESA.DORIS.GLORIA.EVELYN"
    ".JEAN.CHERYL.MILDRED..KATHERINE.JOAN.ASHLEY.JUDITH.ROSE.JANICE.KELLY.NICOLE.JUDY.CHRISTINA.KATHY.THE"
    "RESA..BEVERLY.DENISE.TAMMY.IRENE.JANE.LORI.RACHEL.MARILYN.ANDREA.KATHRYN.LOUISE.SARA..ANNE.JACQUELIN"
    "E.WANDA.BONNIE.JULIA.RUBY.LOIS.TINA.PHYLLIS.NORMA.PAULA.DIANA..ANNIE.LILLIAN.EMILY.ROBIN.PEGGY.CRYST"
    "AL.GLADYS.RITA.DAWN.CONNIE.FLORENCE.TRACY..EDNA.TIFFANY.CARMEN.ROSA.CINDY.GRACE.WENDY.VICTORIA.EDITH"
    ".KIM.SHERRY.SYLVIA..JOSEPHINE.THELMA.SHANNON.SHEILA.ETHEL.ELLEN.ELAINE.MARJORIE.CARRIE.CHARLOTTE.MON"
    "ICA.ESTHER..PAULINE.EMMA.JUANITA.ANITA.RHONDA.HAZEL.AMBER.EVA.DEBBIE.APRIL.LESLIE.CLARA..LUCILLE.JAM"
    "IE.JOANNE.ELEANOR.VALERIE.DANIELLE.MEGAN.ALICIA.SUZANNE.MICHELE.GAIL.BERTHA..DARLENE.VERONICA.JILL.E"
    "RIN.GERALDINE.LAUREN.CATHY.JOANN.LORRAINE.LYNN.SALLY.REGINA..ERICA.BEATRICE.DOLORES.BERNICE.AUDREY.Y"
    "VONNE.ANNETTE.JUNE.SAMANTHA.MARION.DANA.STACY..ANA.RENEE.IDA.VIVIAN.ROBERTA.HOLLY.BRITTANY.MELANIE.L"
    "ORETTA.YOLANDA.JEANETTE.LAURIE..KATIE.KRISTEN.VANESSA.ALMA.SUE.ELSIE.BETH.JEANNE.VICKI.CARLA.TARA.RO"
    "SEMARY..EILEEN.TERRI.GERTRUDE.LUCY.TONYA.ELLA.STACEY.WILMA.GINA.KRISTIN.JESSIE.NATALIE..AGNES.VERA.W"
    "ILLIE.CHARLENE.BESSIE.DELORES.MELINDA.PEARL.ARLENE.MAUREEN.COLLEEN.ALLISON..TAMARA.JOY.GEORGIA.CONST"
    "ANCE.LILLIE.CLAUDIA.JACKIE.MARCIA.TANYA.NELLIE.MINNIE.MARLENE..HEIDI.GLENDA.LYDIA.VIOLA.COURTNEY.MAR"
    "IAN.STELLA.CAROLINE.DORA.JO.VICKIE.MATTIE..TERRY.MAXINE.IRMA.MABEL.MARSHA.MYRTLE.LENA.CHRISTY.DEANNA"
    ".PATSY.HILDA.GWENDOLYN..JENNIE.NORA.MARGIE.NINA.CASSANDRA.LEAH.PENNY.KAY.PRISCILLA.NAOMI.CAROLE.BRAN"
    "DY..OLGA.BILLIE.DIANNE.TRACEY.LEONA.JENNY.FELICIA.SONIA.MIRIAM.VELMA.BECKY.BOBBIE..VIOLET.KRISTINA.T"
    "ONI.MISTY.MAE.SHELLY.DAISY.RAMONA.SHERRI.ERIKA.KATRINA.CLAIRE..LINDSEY.LINDSAY.GENEVA.GUADALUPE.BELI"
    "NDA.MARGARITA.SHERYL.CORA.FAYE.ADA.NATASHA.SABRINA..ISABEL.MARGUERITE.HATTIE.HARRIET.MOLLY.CECILIA.K"
    "RISTI.BRANDI.BLANCHE.SANDY.ROSIE.JOANNA..IRIS.EUNICE.ANGIE.INEZ.LYNDA.MADELINE.AMELIA.ALBERTA.GENEVI"
    "EVE.MONIQUE.JODI.JANIE..MAGGIE.KAYLA.SONYA.JAN.LEE.KRISTINE.CANDACE.FANNIE.MARYANN.OPAL.ALISON.YVETT"
    "E..MELODY.LUZ.SUSIE.OLIVIA.FLORA.SHELLEY.KRISTY.MAMIE.LULA.LOLA.VERNA.BEULAH..ANTOINETTE.CANDICE.JUA"
    "NA.JEANNETTE.PAM.KELLI.HANNAH.WHITNEY.BRIDGET.KARLA.CELIA.LATOYA..PATTY.SHELIA.GAYLE.DELLA.VICKY.LYN"
    "NE.SHERI.MARIANNE.KARA.JACQUELYN.ERMA.BLANCA..MYRA.LETICIA.PAT.KRISTA.ROXANNE.ANGELICA.JOHNNIE.ROBYN"
    ".FRANCIS.ADRIENNE.ROSALIE.ALEXANDRA..BROOKE.BETHANY.SADIE.BERNADETTE.TRACI.JODY.KENDRA.JASMINE.NICHO"
    "LE.RACHAEL.CHELSEA.MABLE..ERNESTINE.MURIEL.MARCELLA.ELENA.KRYSTAL.ANGELINA.NADINE.KARI.ESTELLE.DIANN"
    "A.PAULETTE.LORA..MONA.DOREEN.ROSEMARIE.ANGEL.DESIREE.ANTONIA.HOPE.GINGER.JANIS.BETSY.CHRISTIE.FREDA."
    ".MERCEDES.MEREDITH.LYNETTE.TERI.CRISTINA.EULA.LEIGH.MEGHAN.SOPHIA.ELOISE.ROCHELLE.GRETCHEN..CECELIA."
    "RAQUEL.HENRIETTA.ALYSSA.JANA.KELLEY.GWEN.KERRY.JENNA.TRICIA.LAVERNE.OLIVE..ALEXIS.TASHA.SILVIA.ELVIR"
    "A.CASEY.DELIA.SOPHIE.KATE.PATTI.LORENA.KELLIE.SONJA..LILA.LANA.DARLA.MAY.MINDY.ESSIE.MANDY.LORENE.EL"
    "SA.JOSEFINA.JEANNIE.MIRANDA..DIXIE.LUCIA.MARTA.FAITH.LELA.JOHANNA.SHARI.CAMILLE.TAMI.SHAWNA.ELISA.EB"
    "ONY..MELBA.ORA.NETTIE.TABITHA.OLLIE.JAIME.WINIFRED.KRISTIE.MARINA.ALISHA.AIMEE.RENA..MYRNA.MARLA.TAM"
    "MIE.LATASHA.BONITA.PATRICE.RONDA.SHERRIE.ADDIE.FRANCINE.DELORIS.STACIE..ADRIANA.CHERI.SHELBY.ABIGAIL"
    ".CELESTE.JEWEL.CARA.ADELE.REBEKAH.LUCINDA.DORTHY.CHRIS..EFFIE.TRINA.REBA.SHAWN.SALLIE.AURORA.LENORA."
    "ETTA.LOTTIE.KERRI.TRISHA.NIKKI..ESTELLA.FRANCISCA.JOSIE.TRACIE.MARISSA.KARIN.BRITTNEY.JANELLE.LOURDE"
    "S.LAUREL.HELENE.FERN..ELVA.CORINNE.KELSEY.INA.BETTIE.ELISABETH.AIDA.CAITLIN.INGRID.IVA.EUGENIA.CHRIS"
    "TA..GOLDIE.CASSIE.MAUDE.JENIFER.THERESE.FRANKIE.DENA.LORNA.JANETTE.LATONYA.CANDY.MORGAN..CONSUELO.TA"
    "MIKA.ROSETTA.DEBORA.CHERIE.POLLY.DINA.JEWELL.FAY.JILLIAN.DOROTHEA.NELL..TRUDY.ESPERANZA.PATRICA.KIMB"
    "ERLEY.SHANNA.HELENA.CAROLINA.CLEO.STEFANIE.ROSARIO.OLA.JANINE..MOLLIE.LUPE.ALISA.LOU.MARIBEL.SUSANNE"
    ".BETTE.SUSANA.ELISE.CECILE.ISABELLE.LESLEY..JOCELYN.PAIGE.JONI.RACHELLE.LEOLA.DAPHNE.ALTA.ESTER.PETR"
    "A.GRACIELA.IMOGENE.JOLENE..KEISHA.LACEY.GLENNA.GABRIELA.KERI.URSULA.LIZZIE.KIRSTEN.SHANA.ADELINE.MAY"
    "RA.JAYNE..JACLYN.GRACIE.SONDRA.CARMELA.MARISA.ROSALIND.CHARITY.TONIA.BEATRIZ.MARISOL.CLARICE.JEANINE"
    "..SHEENA.ANGELINE.FRIEDA.LILY.ROBBIE.SHAUNA.MILLIE.CLAUDETTE.CATHLEEN.ANGELIA.GABRIELLE.AUTUMN..KATH"
    "ARINE.SUMMER.JODIE.STACI.LEA.CHRISTI.JIMMIE.JUSTINE.ELMA.LUELLA.MARGRET.DOMINIQUE..SOCORRO.RENE.MART"
    "INA.MARGO.MAVIS.CALLIE.BOBBI.MARITZA.LUCILE.LEANNE.JEANNINE.DEANA..AILEEN.LORIE.LADONNA.WILLA.MANUEL"
    "A.SELMA.DOLLY.SYBIL.ABBY.LARA.DALE.IVY..DEE.WINNIE.MARCY.LUISA.JERI.MAGDALENA.OFELIA.MEAGAN.AUDRA.MA"
    "TILDA.LEILA.CORNELIA..BIANCA.SIMONE.BETTYE.RANDI.VIRGIE.LATISHA.BARBRA.GEORGINA.ELIZA.LEANN.BRIDGETT"
    "E.RHODA..HALEY.ADELA.NOLA.BERNADINE.FLOSSIE.ILA.GRETA.RUTHIE.NELDA.MINERVA.LILLY.TERRIE..LETHA.HILAR"
    "Y.ESTELA.VALARIE.BRIANNA.ROSALYN.EARLINE.CATALINA.AVA.MIA.CLARISSA.LIDIA..CORRINE.ALEXANDRIA.CONCEPC"
    "ION.TIA.SHARRON.RAE.DONA.ERICKA.JAMI.ELNORA.CHANDRA.LENORE..NEVA.MARYLOU.MELISA.TABATHA.SERENA.AVIS."
    "ALLIE.SOFIA.JEANIE.ODESSA.NANNIE.HARRIETT..LORAINE.PENELOPE.MILAGROS.EMILIA.BENITA.ALLYSON.ASHLEE.TA"
    "NIA.TOMMIE.ESMERALDA.KARINA.EVE..PEARLIE.ZELMA.MALINDA.NOREEN.TAMEKA.SAUNDRA.HILLARY.AMIE.ALTHEA.ROS"
    "ALINDA.JORDAN.LILIA..ALANA.GAY.CLARE.ALEJANDRA.ELINOR.MICHAEL.LORRIE.JERRI.DARCY.EARNESTINE.CARMELLA"
    ".TAYLOR..NOEMI.MARCIE.LIZA.ANNABELLE.LOUISA.EARLENE.MALLORY.CARLENE.NITA.SELENA.TANISHA.KATY..JULIAN"
    "NE.JOHN.LAKISHA.EDWINA.MARICELA.MARGERY.KENYA.DOLLIE.ROXIE.ROSLYN.KATHRINE.NANETTE..CHARMAINE.LAVONN"
    "E.ILENE.KRIS.TAMMI.SUZETTE.CORINE.KAYE.JERRY.MERLE.CHRYSTAL.LINA..DEANNE.LILIAN.JULIANA.ALINE.LUANN."
    "KASEY.MARYANNE.EVANGELINE.COLETTE.MELVA.LAWANDA.YESENIA..NADIA.MADGE.KATHIE.EDDIE.OPHELIA.VALERIA.NO"
    "NA.MITZI.MARI.GEORGETTE.CLAUDINE.FRAN..ALISSA.ROSEANN.LAKEISHA.SUSANNA.REVA.DEIDRE.CHASTITY.SHEREE.C"
    "ARLY.JAMES.ELVIA.ALYCE.";

// --- Positions count from 1, as the heuristics were tuned with; 0 means "not there".

int Pos(const QString &sub, const QString &s)
{
    // indexOf gives -1 for no match, which the added 1 turns into 0. The search minds letter case,
    // so callers pass capitals together with an upper-case text.
    return int(s.indexOf(sub)) + 1;
}

// The n characters from position i (a position below 1 starts at 1; the end of the text stops).
QString Copy(const QString &s, int i, int n)
{
    // The places before the text use up part of the length: Copy(s, -2, 5) covers positions -2 to
    // 2 and so returns the first two characters.
    if (i < 1) {
        n += i - 1;
        i = 1;
    }
    if (n <= 0 || i > s.size())
        return {};
    return s.mid(i - 1, n);
}

// The text from position i on.
QString From(const QString &s, int i)
{
    // The length is one more than the text's so that a start at 0, which costs one character in
    // Copy, still gives the whole text.
    return Copy(s, i, int(s.size()) + 1);
}

// The character at position i, or a NUL outside the text.
QChar At(const QString &s, int i)
{
    // Lets callers look a few places before or after a hit without testing the bounds; the NUL is
    // neither a letter nor a digit.
    return i >= 1 && i <= s.size() ? s.at(i - 1) : QChar();
}

// Blanks and control characters off both ends.
QString Trim(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= ' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= ' ')
        --e;
    return s.mid(b, e - b);
}

// Upper case letter by letter, so that positions in the upper-case text are those of the text.
QString Upper(const QString &s)
{
    // QString::toUpper may lengthen a text, as when a sharp s becomes "SS", and every position
    // behind it would shift. Mapping each QChar alone keeps the length.
    QString u = s;
    for (QChar &c : u)
        c = c.toUpper();
    return u;
}

// The text before the first `x`, when that lies above position `above`.
QString CutBefore(const QString &s, const QString &x, int above = 0)
{
    // Only the first `x` is looked at. With "a|b|c", "|" and 2, the hit at 2 is not above 2, so
    // the text stays whole although another bar follows. With `above` at 0, a text that starts
    // with `x` becomes empty.
    const int p = Pos(x, s);
    return p > above ? s.left(p - 1) : s;
}

// Searches an upper-case copy but cuts the original, so the result keeps its letter case; `x` has
// to be given in capitals.
QString CutBeforeUpper(const QString &s, const QString &x, int above = 0)
{
    const int p = Pos(x, Upper(s));
    return p > above ? s.left(p - 1) : s;
}

// Removes one final "," or ".".
QString DropFinalMark(QString s)
{
    if (s.endsWith(u',') || s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// Characters off the end until the text ends with a digit (or is empty).
QString ChopToDigit(QString s)
{
    while (!s.isEmpty() && !IsAsciiDigit(s.back()))
        s.chop(1);
    return s;
}

bool KnownGivenName(const QString &word)
{
    // The list is converted once and kept. The dots on both sides make the match a whole word, so
    // "ANNE" is not found through "ANN". The word has to be in capitals, as the list is.
    static const QString names = QString::fromLatin1(kFirstNames);
    return names.contains(u'.' + word + u'.');
}

QStringList MemoLines(const QString &text)
{
    // CR LF stands first in the pattern, so the pair counts as one break and leaves no empty line
    // between.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

// Both lists hold labels with a dot on each side, because SiteNameFromURL compares them while the
// host still ends with a dot.
const QStringList kSecondLevelLabels5 = { QStringLiteral(".asn."), QStringLiteral(".com."), QStringLiteral(".org."),
                                          QStringLiteral(".net."), QStringLiteral(".edu."), QStringLiteral(".gov."),
                                          QStringLiteral(".mil.") };
const QStringList kSecondLevelLabels4 = { QStringLiteral(".co."), QStringLiteral(".id."), QStringLiteral(".me."),
                                          QStringLiteral(".tv."), QStringLiteral(".cc."), QStringLiteral(".au."),
                                          QStringLiteral(".ca."), QStringLiteral(".eu."), QStringLiteral(".ie."),
                                          QStringLiteral(".in."), QStringLiteral(".nz."), QStringLiteral(".uk."),
                                          QStringLiteral(".us."), QStringLiteral(".za.") };

// The order decides: the first marker of this list found anywhere on the page wins, not the one
// nearest the top. With "UPDATED:" at 40 and "PUBLISHED:" at 900, the marker is at 900.
const QStringList kDateMarkers = {
    QStringLiteral("PUBLISHED:"),        QStringLiteral(" PUBLISHED ON:"),    QStringLiteral(" PUBLISHED:"),
    QStringLiteral("UPDATED:"),          QStringLiteral(" LAST UPDATED AT:"), QStringLiteral(" LAST UPDATED:"),
    QStringLiteral(" LAST UPDATED ON:"), QStringLiteral("LAST UPDATED ON:"),  QStringLiteral("UPDATED ON:"),
    QStringLiteral(" UPDATED AT:"),      QStringLiteral("UPDATED AT:"),       QStringLiteral("LAST UPDATED:"),
    QStringLiteral(" UPDATED ON:"),      QStringLiteral(" LAST UPDATED ON "), QStringLiteral(" LAST UPDATED AT "),
    QStringLiteral("LAST UPDATED ON"),   QStringLiteral(" PUBLISHED ON "),    QStringLiteral("PUBLISHED"),
    QStringLiteral(" UPDATED AT "),      QStringLiteral(" UPDATED ON ")
};

// Builds thirty phrases once, each of the fifteen words after "BY " and after "BY: ".
// AuthorByByline passes over a "by" that begins one of them.
const QStringList &SortPhrases()
{
    static const QStringList phrases = [] {
        const char *const words[] = { "RELEVANCE", "DATE",     "ZIP",   "STATE",      "SUBJECT",
                                      "AUTHOR",    "CATEGORY", "TITLE", "NAME",       "OTHER",
                                      "GOOGLE",    "YAHOO",    "FEED",  "IMPORTANCE", "NUMBER" };
        QStringList list;
        for (const char *w : words)
            list << QStringLiteral("BY ") + QLatin1String(w);
        for (const char *w : words)
            list << QStringLiteral("BY: ") + QLatin1String(w);
        return list;
    }();
    return phrases;
}

// The blank at the end is part of each word, so the character right after a match is where the day
// or year has to start. May has no separate short form, since both spellings are the same.
const QStringList kMonthWords = {
    QStringLiteral("JANUARY "),   QStringLiteral("FEBRUARY "), QStringLiteral("MARCH "),    QStringLiteral("APRIL "),
    QStringLiteral("MAY "),       QStringLiteral("JUNE "),     QStringLiteral("JULY "),     QStringLiteral("AUGUST "),
    QStringLiteral("SEPTEMBER "), QStringLiteral("OCTOBER "),  QStringLiteral("NOVEMBER "), QStringLiteral("DECEMBER "),
    QStringLiteral("JAN "),       QStringLiteral("FEB "),      QStringLiteral("MAR "),      QStringLiteral("APR "),
    QStringLiteral("JUN "),       QStringLiteral("JUL "),      QStringLiteral("AUG "),      QStringLiteral("SEP "),
    QStringLiteral("OCT "),       QStringLiteral("NOV "),      QStringLiteral("DEC "),      QStringLiteral("JAN. "),
    QStringLiteral("FEB. "),      QStringLiteral("MAR. "),     QStringLiteral("APR. "),     QStringLiteral("JUN. "),
    QStringLiteral("JUL. "),      QStringLiteral("AUG. "),     QStringLiteral("SEP. "),     QStringLiteral("OCT. "),
    QStringLiteral("NOV. "),      QStringLiteral("DEC. ")
};

const QStringList kNotNameWords = { QStringLiteral("THE"),     QStringLiteral("AND"),      QStringLiteral("NEWS"),
                                    QStringLiteral("CONTACT"), QStringLiteral("TODAY"),    QStringLiteral("EMAIL"),
                                    QStringLiteral("PRINT"),   QStringLiteral("E-MAIL"),   QStringLiteral("TOP"),
                                    QStringLiteral("STORY"),   QStringLiteral("STORIES"),  QStringLiteral("GALLERY"),
                                    QStringLiteral("PHOTO"),   QStringLiteral("RECENT"),   QStringLiteral("EVENTS"),
                                    QStringLiteral("HOME"),    QStringLiteral("BUSINESS"), QStringLiteral("SPORTS"),
                                    QStringLiteral("HEALTH"),  QStringLiteral("TECH"),     QStringLiteral("WORLD"),
                                    QStringLiteral("FEEDS"),   QStringLiteral("FEED"),     QStringLiteral("NATION"),
                                    QStringLiteral("SCIENCE"), QStringLiteral("RSS") };

// Blank text counts as empty but "(not found)" does not, so a second run over the same fields
// leaves that marker in place.
bool FieldEmpty(const QString &s)
{
    return Trim(s).isEmpty();
}

// --- The publisher: the holder named in the copyright line.
QString PublisherFromCopyright(const QString &T, const QString &U)
{
    QString search = T;
    int c = Pos(QStringLiteral("\u00A9"), T);
    // The sign wins wherever it stands; the word is tried only on a page without the sign.
    if (c == 0) {
        const int p = Pos(QStringLiteral("COPYRIGHT"), U);
        if (p == Pos(QStringLiteral("COPYRIGHT NOTICE"), U)) {
            search = From(T, p + 15);
            c = Pos(QStringLiteral("COPYRIGHT"), Upper(search));
        } else {
            c = p;
        }
    }
    if (c == 0)
        return kNotFound;
    QString P = Trim(CutBefore(Copy(search, c, 70), QStringLiteral("\r")));

    const auto startsUpper = [&P](const QString &word) { return Upper(P).startsWith(word); };
    const auto dropThroughBlank = [&P] {
        const int b = Pos(QStringLiteral(" "), P);
        if (b > 0)
            P = From(P, b + 1);
    };
    // Drops a year in roman numerals: from "© MMIV Acme", position 5 leaves "IV Acme", and cutting
    // through the blank leaves "Acme".
    if (startsUpper(QStringLiteral("\u00A9 MM"))) {
        P = From(P, 5);
        dropThroughBlank();
        P = Trim(P);
    }
    if (startsUpper(QStringLiteral("\u00A9")))
        P = Trim(From(P, 2));
    if (startsUpper(QStringLiteral("COPYRIGHT MM"))) {
        P = From(P, 13);
        dropThroughBlank();
        P = Trim(P);
    }
    const std::pair<const char *, int> leads[] = {
        { "COPYRIGHT OF ", 13 }, { "COPYRIGHTED", 11 }, { "COPYRIGHTS", 10 }, { "COPYRIGHT", 9 }, { "BY", 2 }
    };
    for (const auto &[word, length] : leads) {
        if (startsUpper(QLatin1String(word)))
            P = Trim(From(P, length + 1));
    }
    // Takes off years and the marks between them: "2001-2004, Acme" becomes "Acme".
    static const QString kLeadChars = QStringLiteral("0123456789 ,-");
    while (!P.isEmpty() && kLeadChars.contains(P.front()))
        P.remove(0, 1);

    // A stop word cuts only when it starts beyond the given position. "Contact Press" has its stop
    // word at 1, not above 4, so the name is kept instead of being cut to nothing.
    const std::pair<const char *, int> stops[] = { { "ALL RIGHTS RESERVED", 4 },
                                                   { "PRIVACY POLICY", 4 },
                                                   { "CONTACT", 4 },
                                                   { " IS NOT", 3 },
                                                   { "EMAIL", 4 },
                                                   { "E-MAIL", 4 },
                                                   { " (", 4 } };
    for (const auto &[word, above] : stops)
        P = Trim(CutBeforeUpper(P, QLatin1String(word), above));
    P = Trim(CutBefore(P, QStringLiteral("|"), 6));
    // A year behind the name ends it: in "Acme Press 2004" the " 20" starts at 11, above 6, which
    // leaves "Acme Press".
    P = CutBefore(P, QStringLiteral(" 19"), 6);
    P = CutBefore(P, QStringLiteral(" 20"), 6);
    P = Trim(P);
    P = Trim(CutBefore(P, QStringLiteral("   "), 1));
    return DropFinalMark(Trim(P));
}

// --- The author by a known given name after "BY"; 0 when none. `R` gets its position.
QString AuthorByGivenName(const QString &T, const QString &U, int &R, bool &found)
{
    // Looks at one "BY" after another and accepts the first whose next word is a known given name.
    // `A` is the part of the upper-case text still to be searched, and `offset` is the number of
    // characters already dropped from it. At most 50 places are tried.
    static const QString kBeforeBy = QStringLiteral("\n \r\t|-");
    QString A = U;
    int offset = 0;
    for (int round = 0; round < 50; ++round) {
        const int b = Pos(QStringLiteral("BY"), A);
        if (b == 0)
            break;
        // At position 1 no character stands before, so the B itself is tested. It is not among the
        // allowed ones, and the place is passed over.
        const QChar before = b == 1 ? At(A, 1) : At(A, b - 1);
        if (kBeforeBy.contains(before)) {
            // Reduces what follows to its first word: ": JOHN SMITH" loses the colon and blank in
            // front and is then cut at the next blank, which leaves "JOHN".
            QString W = Copy(A, b + 2, 25);
            while (!W.isEmpty() &&
                   (W.front() == u':' || W.front() == u' ' || W.front() == u'\r' || W.front() == u'\n' ||
                    W.front() == u'\t'))
                W.remove(0, 1);
            for (const QString &stop :
                 { QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\t"), QStringLiteral(" ") })
                W = CutBefore(W, stop, 1);
            if (KnownGivenName(W)) {
                // Adding the offset turns the position in the shortened text into one in the whole
                // text, so the piece can be copied from the original in its own letter case. It
                // still starts with "By", which the caller removes.
                R = b + offset;
                found = true;
                return Copy(T, R, 65);
            }
        }
        // Both lines must drop the same number of characters: for a hit at 10, the text goes on
        // from 15 and the offset grows by 14.
        offset += b + 4;
        A = From(A, b + 5);
    }
    return {};
}

// --- The author by a byline ("By ...", "Written by", "Posted by").
QString AuthorByByline(QString E, const QString &U, int &M, int R, bool &found)
{
    // `M` comes in as the position of the date marker and may leave as that of an earlier "Written
    // by" or "Posted by", which then steers the caller's date search. `R` is a copy, so changing
    // it affects this search only.
    bool byline = false;
    for (const QString &marker : { QStringLiteral("WRITTEN BY:"), QStringLiteral("WRITTEN BY ") }) {
        const int w = Pos(marker, U);
        // Eight characters, "WRITTEN" and a blank, stand before the "BY", so w + 8 is the position
        // of its B.
        if (w > 0 && w + 8 < R) {
            R = w + 8;
            byline = true;
        }
        if (w > 0 && (M == 0 || w < M))
            M = w;
    }
    if (M == 0)
        M = Pos(QStringLiteral("UPDATED "), U);
    const int q = Pos(QStringLiteral("POSTED BY "), U);
    // "Posted by" replaces a marker already found only when it stands before it and within the
    // first 499 positions. Without a marker it is taken wherever it is.
    if (q > 0 && (q < 500 || M == 0) && (M == 0 || q < M)) {
        M = q;
        if (q + 8 < R) {
            R = q + 7;
            byline = true;
        }
    }
    if (M == 0)
        M = Pos(QStringLiteral("POSTED:"), U);
    if (M == 0)
        M = Pos(QStringLiteral("POSTED"), U);

    // Sort phrases ("Sort by date") are passed over.
    for (int round = 0; round < 21; ++round) {
        const QString UE = Upper(E);
        const int a = Pos(QStringLiteral("BY: "), UE);
        const int b = Pos(QStringLiteral("BY "), UE);
        // The nearer of the two forms when both occur. When one is missing its position is 0, so
        // the larger number is the one that was found, or 0 if neither was.
        const int x = a > 0 && b > 0 ? std::min(a, b) : std::max(a, b);
        if (x == 0)
            break;
        const QString head = Upper(Copy(E, x, 40));
        bool sortPhrase = false;
        for (const QString &phrase : SortPhrases())
            sortPhrase = sortPhrase || head.startsWith(phrase);
        if (!sortPhrase)
            break;
        // Cuts past the sort phrase so that the next round meets the following "by". The first one
        // that starts no sort phrase ends the loop and stays in `E`.
        E = From(E, x + 13);
    }

    // The form with a colon is preferred even when a plain "BY " stands before it.
    const auto firstBy = [](const QString &e) {
        const QString ue = Upper(e);
        const int p = Pos(QStringLiteral("BY: "), ue);
        return p > 0 ? p : Pos(QStringLiteral("BY "), ue);
    };
    // The colon form wins here too, except when it lies beyond 4000 while the plain form is below
    // 1000. A place in `R` that comes earlier than the choice replaces it.
    int B = Pos(QStringLiteral("BY: "), Upper(E));
    const int plain = Pos(QStringLiteral("BY "), Upper(E));
    if (B > 4000 && plain < 1000)
        B = plain;
    if (B == 0)
        B = plain;
    if (R < B)
        B = R;

    static const QStringList kNearPublish = { QStringLiteral("PUBLISHED "),  QStringLiteral("UPDATED "),
                                              QStringLiteral("WRITTEN BY "), QStringLiteral("PUBLISHED: "),
                                              QStringLiteral("UPDATED: "),   QStringLiteral("WRITTEN BY: "),
                                              QStringLiteral("POSTED: ") };
    // Each round either accepts the place at `B` or cuts it off and searches again. As at least
    // two characters go each time, the loop ends with a name or with `B` at 0.
    while (B >= 1) {
        const auto research = [&](int n) {
            E = From(E, B + n);
            B = firstBy(E);
        };
        // The 50 characters before the place. Near the top of the text, the window runs from
        // position 5 up to the place and is empty for a `B` of 5 or less.
        const QString window = Upper(B > 50 ? Copy(E, B - 50, 50) : Copy(E, 5, B - 5));
        bool nearPublish = false;
        for (const QString &word : kNearPublish)
            nearPublish = nearPublish || window.contains(word);
        const QChar before = At(E, B - 1);
        const QChar twoBefore = At(E, B - 2);
        const bool atB = At(E, B).toUpper() == u'B';
        // The tests on neighbouring characters apply only when `B` does not point at a letter B;
        // "Powered by" and "Subscribe by" are turned down in either case.
        if ((before.isLetterOrNumber() && !atB) || (!byline && twoBefore.isLetter() && !atB && !nearPublish) ||
            Upper(Copy(E, B - 8, 7)) == QLatin1String("POWERED") ||
            Upper(Copy(E, B - 10, 9)) == QLatin1String("SUBSCRIBE") ||
            (!byline && !atB && !IsAsciiDigit(twoBefore) && !nearPublish)) {
            research(2);
            continue;
        }
        // A name has to start with a capital: at B + 3 after "By " and at B + 4 after "By: ". `E`
        // keeps the letter case of the page, without which this test would mean nothing.
        if (IsAsciiUpper(At(E, B + 3)) || IsAsciiUpper(At(E, B + 4))) {
            found = true;
            return Trim(CutBefore(Copy(E, B, 65), QStringLiteral("\r")));
        }
        research(4);
    }
    return {};
}

// --- A two-word person's name on the lines near the date.
QString NameNearDate(const QString &T, int Best)
{
    // The hyphen and the apostrophe also part words here, so "O'Neil" alone counts as two words.
    static const QString kWordDelimiters = QStringLiteral(" \"'-/|");
    const auto take = [](const QString &window, int firstLine) -> QString {
        const QStringList lines = MemoLines(window);
        for (int i = firstLine; i < lines.size(); ++i) {
            QString line = Trim(lines.at(i));
            // Drops a job title behind the name. In "Jane Smith, Staff Writer" the comma is at 11,
            // above 10, and "Jane Smith" is left.
            for (const QString &stop : { QStringLiteral(","), QStringLiteral("-"), QStringLiteral("|"),
                                         QStringLiteral("("), QStringLiteral("/") })
                line = Trim(CutBefore(line, stop, 10));
            if (CountWords(line, kWordDelimiters) == 2 && HasNoDigitsOrMarks(line) && LooksLikePersonName(line))
                return line;
        }
        return {};
    };
    // The first window starts at the date, or 50 characters before it when the date is not near
    // the top, and runs for 300 characters. The second try reaches further back and skips its
    // first line, which may be only the end of a line cut by the window.
    QString name = take(Best < 101 ? Copy(T, Best, 300) : Copy(T, Best - 50, 300), 0);
    if (name.isEmpty())
        name = take(Best < 101 ? Copy(T, 1, Best + 350) : Copy(T, Best - 100, 350), 1);
    return name;
}

// --- The date of publication from the month word at `Best`.
QString DateText(const QString &T, int Best, int WordLen, int currentYear)
{
    const QString year = QString::number(currentYear);
    // A digit two places before the month is a day written in front, so the copy starts three
    // places earlier to take in a day of two digits. Everything behind the last digit is then
    // dropped.
    QString L = IsAsciiDigit(At(T, Best - 2)) ? Copy(T, Best - 3, WordLen + 12) : Copy(T, Best, WordLen + 11);
    L = Trim(ChopToDigit(L));
    int k = Pos(QStringLiteral(" "), L);
    if (k == 0)
        k = Pos(QStringLiteral("\r"), L);
    if (k == 0)
        k = Pos(QStringLiteral("\t"), L);
    // Splits off the first word and writes a short month out: "Mar " becomes "March ". When the
    // day stands in front, that word is the day number, which FullMonthName gives back as it is.
    const QString monthPart = Trim(FullMonthName(Copy(L, 1, k))) + u' ';
    L = From(L, k + 1);

    int c = Pos(QStringLiteral(","), L);
    if (c == 0)
        c = Pos(QStringLiteral(";"), L);
    const int blank = Pos(QStringLiteral(" "), L);
    // A comma at 5 with no blank up to it means that a year of four digits follows the month, as
    // in "2004, No. 7". Otherwise the next blank ends the day: for "5, 2004" the comma is at 2,
    // the blank at 3, and `Day` becomes "5, ".
    if (c != 5 || (blank > 0 && blank <= c)) {
        c = blank;
        if (c == 0)
            c = Pos(QStringLiteral("\r"), L);
        if (c == 0)
            c = Pos(QStringLiteral("\t"), L);
    }
    QString Day;
    bool yearComma = false;
    if (c < 1) {
        Day = Trim(L);
        L.clear();
    } else {
        Day = Copy(L, 1, c);
        L = From(L, c + 1);
        int mark = Pos(QStringLiteral(","), Day);
        if (mark == 0)
            mark = Pos(QStringLiteral(";"), Day);
        // "March 2004, No. 7" gets here with "2004," in `Day`. The comma goes, and the flag
        // records that this is a year, so the branch for day and year below is not taken.
        if (mark == 5 && Trim(Day).size() == 5 && !Day.contains(u' ')) {
            Day = Day.left(4);
            yearComma = true;
        }
    }

    // "March 5, 2004" arrives with "5, " and "2004". A colon in the rest means a time of day,
    // which must not be read as the year.
    if (!yearComma && (L.isEmpty() || (IsAsciiDigit(L.front()) && !L.contains(u':')))) {
        // Month, day and year, or month and year.
        QString Y = L;
        if (!Y.isEmpty()) {
            // Keeps the first number only: "2004 10" becomes "2004 ", whose final blank the caller
            // trims.
            Y = Trim(ChopToDigit(Y));
            const int b = Pos(QStringLiteral(" "), Y);
            if (b > 0)
                Y = Y.left(b);
        }
        if (Y.isEmpty())
            Y = year;
        // Four characters are a year rather than a day, so "March 2004" is complete and gets no
        // further year. A lone day does: "March 5" takes the current year.
        if (Trim(Day).size() == 4)
            return monthPart + Day;
        if (!Day.contains(u','))
            Day = Trim(Day) + QStringLiteral(", ");
        return monthPart + Day + Y;
    }

    // A day number followed by a time or other words.
    const bool dayNumber = Trim(Day).size() >= 1 && Trim(Day).size() <= 2 && !Day.contains(u',');
    QString Lead;
    // Finds a day in front that is not directly followed by the blank. In "12. March 2004, No. 7"
    // the three characters "12." lose their point, and the result is "March 12, 2004".
    if (IsAsciiDigit(At(T, Best - 2)) || IsAsciiDigit(At(T, Best - 3))) {
        QString X = Copy(T, Best - 4, 3);
        while (!X.isEmpty() && X.front() != u' ' && !IsAsciiDigit(X.front()))
            X.remove(0, 1);
        X = DropFinalMark(Trim(X));
        if (yearComma && !X.isEmpty())
            Lead = X;
        if (!Lead.isEmpty())
            Lead = X + QStringLiteral(", ");
    }
    // "March 5 10:30" has a day but no year, so the current year is put in.
    if (dayNumber && Lead.isEmpty())
        return monthPart + Trim(Day) + QStringLiteral(", ") + year;
    // The same for a day with a comma before the time: "March 5, 10:30" has "5, " in `Day` and
    // only needs the year behind it.
    if (L.contains(u':') && Lead.isEmpty())
        return monthPart + Day + year;
    return monthPart + Lead + Day;
}

// "John R Smith" becomes "Smith, John R.", "Jane Doe" becomes "Doe, Jane".
QString LastNameFirst(const QString &name)
{
    // Names of one word, or of more than three, are returned unchanged.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    if (words.size() == 3) {
        QString middle = words.at(1);
        if (middle.size() == 1 && !middle.contains(u'.'))
            middle += u'.';
        return words.at(2) + QStringLiteral(", ") + words.at(0) + u' ' + middle;
    }
    if (words.size() == 2)
        return words.at(1) + QStringLiteral(", ") + words.at(0);
    return name;
}

} // namespace

QString NormalizedPageText(const QString &text)
{
    QString t = text;
    // The pairs have to be reduced first; otherwise the CR and the LF of one break would each
    // become a break of its own. In the end each break is CR LF, so the searches can cut at "\r"
    // alone.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

bool PageUsable(const TPageFacts &page)
{
    if (Trim(page.tabURL).isEmpty() || page.tabURL == QLatin1String("about:blank"))
        return false;
    return !Upper(page.locationURL).contains(QLatin1String("RES://"));
}

// Narrows the address down to one label. A host with the labels www, example, co and uk first
// loses "uk", then "co" as a known second-level label, and of what is left the last label,
// "example", is the name.
QString SiteNameFromURL(const QString &url)
{
    QString S = Trim(url);
    const int slashes = Pos(QStringLiteral("//"), S);
    if (slashes == 0)
        return QStringLiteral("(error)");
    S = From(S, slashes + 2);
    if (const int slash = Pos(QStringLiteral("/"), S); slash > 0)
        S = S.left(slash - 1);
    // A port is no part of the site's name; an address in numbers has no label to name the site
    // by, so the address itself is its name.
    if (S.startsWith(u'[')) {
        // The colons inside the brackets belong to the address, so this case has to be settled
        // before the port is cut at the last colon.
        const qsizetype close = S.indexOf(u']');
        return Trim(close > 0 ? S.left(close + 1) : S);
    }
    if (const qsizetype colon = S.lastIndexOf(u':'); colon > 0)
        S = S.left(colon);
    if (!S.isEmpty() && !QHostAddress(S).isNull())
        return Trim(S);
    if (S.contains(u'.')) {
        // Removes the top-level label but keeps its dot, which the label comparison below needs.
        // The loop ends because the text is known to contain a dot.
        while (!S.endsWith(u'.'))
            S.chop(1);
        bool removed = true;
        for (int round = 0; round < 4 && removed; ++round) {
            removed = false;
            for (const QStringList *labels : { &kSecondLevelLabels5, &kSecondLevelLabels4 }) {
                for (const QString &label : *labels) {
                    const int p = Pos(label, S);
                    if (p > 0 && p + label.size() - 1 == S.size()) {
                        // One character less than the label goes, so its leading dot stays as the
                        // closing dot for the next comparison.
                        S.chop(label.size() - 1);
                        removed = true;
                    }
                }
            }
        }
        if (S.endsWith(u'.'))
            S.chop(1);
        // Without a dot, lastIndexOf gives -1 and the whole text is kept.
        S = S.mid(S.lastIndexOf(u'.') + 1);
    }
    return Trim(S);
}

// Counts the steps from a delimiter, or from the start, into a word, so several delimiters in a
// row part only two words.
int CountWords(const QString &text, const QString &delimiters)
{
    int count = 0;
    bool inWord = false;
    for (const QChar c : Trim(text)) {
        const bool delimiter = delimiters.contains(c);
        if (!delimiter && !inWord)
            ++count;
        inWord = !delimiter;
    }
    return count;
}

// The first word and the rest need at least three characters each, so "Al Smith" is refused. A
// text that starts or ends with one of the listed page words is refused as well.
bool LooksLikePersonName(const QString &text)
{
    const int blank = Pos(QStringLiteral(" "), text);
    if (blank == 0 || blank - 1 < 3)
        return false;
    if (Trim(From(text, blank + 1)).size() < 3)
        return false;
    const QString U = Upper(Trim(text));
    for (const QString &word : kNotNameWords) {
        // The blank makes the listed word a whole word, so "TOPHER" is not taken for "TOP".
        // "BUSINESS" goes without it and so also refuses longer words that begin with it.
        const QString lead = word == QLatin1String("BUSINESS") ? word : word + u' ';
        if (U.startsWith(lead))
            return false;
        const int p = Pos(u' ' + word, U);
        if (p > 0 && p + word.size() == U.size())
            return false;
    }
    return true;
}

QString FullMonthName(const QString &text)
{
    static const char *const months[] = { "January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December" };
    const QString u = Upper(Trim(text));
    for (const char *month : months) {
        // Three letters are enough, so "Sept." gives "September". Any other word with such a start
        // would match too, so callers pass only the word at a date.
        if (u.startsWith(Upper(QLatin1String(month).left(3))))
            return QLatin1String(month);
    }
    return Trim(text);
}

// Everything goes to lower case first, then a letter behind a mark or blank becomes a capital:
// "O'NEIL" gives "O'Neil". A digit does not start a word, so "3RD" gives "3rd".
QString CapitalizeWords(const QString &text)
{
    QString s = text.toLower();
    bool wordStart = true;
    for (QChar &c : s) {
        if (c >= u'a' && c <= u'z') {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        } else {
            wordStart = !IsAsciiDigit(c);
        }
    }
    return s;
}

// The point is among the refused marks, so a line with an initial such as "J. Smith" does not
// count as a name in NameNearDate.
bool HasNoDigitsOrMarks(const QString &text)
{
    for (const QChar c : text) {
        if (IsAsciiDigit(c) || c == u'\t' || c == u'.' || c == u'|' || c == u'-')
            return false;
    }
    return true;
}

void RetrieveAuthorAndPubDate(std::array<QString, Biblio::kFieldCount> &fields, const QString &pageText,
                              int currentYear)
{
    using namespace Biblio;
    // All positions below refer to this text and its upper-case copy. Changing either one alone
    // afterwards would make them wrong.
    const QString T = NormalizedPageText(pageText);
    const QString U = Upper(T);

    const QString P = PublisherFromCopyright(T, U);
    if (FieldEmpty(fields[Publisher]))
        fields[Publisher] = P;

    int M = 0;
    for (const QString &marker : kDateMarkers) {
        M = Pos(marker, U);
        if (M > 0)
            break;
    }

    int R = kNone;
    bool found = false;
    // The search by given name goes first because a known name is the stronger sign. The byline
    // search runs only when it fails, and only then can `M` be moved.
    QString candidate = AuthorByGivenName(T, U, R, found);
    if (!found)
        candidate = AuthorByByline(T, U, M, R, found);
    if (!found)
        candidate = kNotFound;

    int Best = kNone;
    int Near = kNone;
    int WordLen = 0;
    for (const QString &word : kMonthWords) {
        const int x = Pos(word, U);
        if (x > 0 && x < Best) {
            WordLen = int(word.size());
            // Accepts a month only with a digit right behind its blank, so "MAY 5" counts and "MAY
            // BE" does not.
            if (IsAsciiDigit(At(U, x + WordLen))) {
                Best = x;
                if (M > 0 && M < Near && std::abs(x - M) < 50)
                    Near = x;
            }
        }
    }
    QString L;
    if (Best != kNone) {
        // A month word noted less than 50 positions from the marker replaces the one nearest the
        // top.
        if (Near != kNone)
            Best = Near;
        L = DateText(T, Best, WordLen, currentYear);
    }

    if (FieldEmpty(fields[Author])) {
        QString a = candidate;
        // Both searches return the text with "By" still in front. The cuts that follow leave the
        // "(not found)" marker untouched, so it can still be recognised further down.
        if (Upper(a).startsWith(QLatin1String("BY ")))
            a = Trim(a.mid(3));
        if (Upper(a).startsWith(QLatin1String("BY: ")))
            a = Trim(a.mid(4));
        a = Trim(CutBefore(a, QStringLiteral("\r")));
        a = Trim(CutBefore(a, QStringLiteral("\n")));
        a = Trim(CutBefore(a, QStringLiteral("\t")));
        // These marks and the digits cut only beyond position 6, so that a very short start is not
        // taken for the whole name.
        for (const QString &stop :
             { QStringLiteral("|"), QStringLiteral("/"), QStringLiteral(" - "), QStringLiteral(" \u2013 ") })
            a = CutBefore(a, stop, 6);
        for (const char digit : { '1', '2', '3', '4', '5', '6', '7', '8', '9', '0' })
            a = CutBefore(a, QString(QLatin1Char(digit)), 6);
        for (const char *stop : { " ON ", " IN ", " FOR ", " PUBLISHED", " UPDATED", " LAST UPDATE", " POST" })
            a = CutBeforeUpper(a, QLatin1String(stop));
        // Surnames can begin like a month: in "Ann Marsh" the " MAR" stands at 4, not above 12, so
        // the name stays whole.
        for (const char *stop :
             { " JAN", " FEB", " MAR", " APR", " MAY", " JUN", " JUL", " AUG", " SEP", " OCT", " NOV", " DEC" })
            a = CutBeforeUpper(a, QLatin1String(stop), 12);
        if (Trim(L).isEmpty()) {
            L = kNotFound;
        } else if (Best != kNone && a == kNotFound) {
            // Only with a date found is there a place to look around, so the search for a name
            // near it comes last.
            const QString near = NameNearDate(T, Best);
            if (!near.isEmpty())
                a = near;
        }
        a = Trim(a);
        // In "Jane Doe, Staff Writer" the comma is at 9, above 8, and the rest goes. In "Smith,
        // John" it is at 6 and stays, which also tells the next step that the last name is already
        // in front.
        a = Trim(CutBefore(a, QStringLiteral(","), 8));
        if (a != kNotFound && !a.contains(u','))
            a = LastNameFirst(a);
        // The marker of a missing field keeps its own spelling.
        fields[Author] = a == kNotFound ? a : CapitalizeWords(a);
    }

    L = DropFinalMark(Trim(L));
    if (FieldEmpty(fields[PubDate]))
        fields[PubDate] = L;
}

void FillFromPage(std::array<QString, Biblio::kFieldCount> &fields, const TPageFacts &page, int currentYear)
{
    using namespace Biblio;
    // An unusable page leaves every field as it was.
    if (!PageUsable(page))
        return;
    if (FieldEmpty(fields[URL]))
        fields[URL] = page.locationURL;
    if (FieldEmpty(fields[PubName])) {
        // Uses the field rather than the page's address, so an address already typed into the form
        // decides the name. The URL therefore has to be filled first.
        QString name = SiteNameFromURL(fields[URL]);
        // Names of six letters or more get a capital in front, and shorter ones are put wholly in
        // capitals: "example" becomes "Example" and "wiki" becomes "WIKI".
        if (Trim(name).size() >= 6) {
            if (!name.isEmpty())
                name[0] = name[0].toUpper();
        } else {
            name = Upper(name);
        }
        fields[PubName] = name;
    }
    if (FieldEmpty(fields[Title])) {
        if (page.hasDocument) {
            // Takes off a site name behind a bar or a dash, but only beyond position 20. In
            // "History of the Roman Roads | Site" the bar is at 28, so the first part is kept; a
            // short title with an early bar stays whole.
            QString title = Trim(CutBefore(page.title, QStringLiteral("|"), 20));
            fields[Title] = Trim(CutBefore(title, QStringLiteral(" - "), 20));
        } else {
            fields[Title] = kNotFound;
        }
    }
    if (page.hasDocument)
        RetrieveAuthorAndPubDate(fields, page.text, currentYear);
}

} // namespace BiblioScan
