# SPDX-License-Identifier: MIT
# Drops the empty paragraph breaks scdoc writes, which mandoc -W warning
# reports: a .P right after a heading or another break, or right before a
# heading or the end. A break before the end of an indent moves after it, so
# the items of a list keep their blank line between them.
function macro(line) { return line ~ /^\.(TH|SH|SS|P|PP|RS|RE)( |$)/ ? substr(line, 2, 2) : "" }
{
    if ($0 ~ /^\.P$/) {
        if (last == "TH" || last == "SH" || last == "SS" || last == "P" || last == "RS") next
        pending = 1
        next
    }
    m = macro($0)
    if (m == "RE") { print; last = "RE"; next }
    if (pending && m != "SH" && m != "SS" && m != "TH") { print ".P"; last = "P" }
    pending = 0
    print
    if ($0 !~ /^\.\\"/) last = (m == "" ? "text" : m)
}
